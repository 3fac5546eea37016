/*
 * Loads, applies and stores the frame-rate and quality choices. The constructor passes stored
 * values through the setters, which compare with the current value, apply a change to the
 * runtime's frame settings and then save it.
 */
#include "run/GraphicsSettings.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/platform/display/FrameSettings.h"
#include "engine/store/KeyValueStore.h"
#include "run/StoreKeys.h"

#include <algorithm>

namespace Orbvale {

GraphicsSettings::GraphicsSettings() {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    // Any stored number other than 1 leaves the saving mode's flag as it is, without calling
    // Apply.
    if (store.GetInt(StoreKeys::MaxFramerateEnabled, 0) == 1) SetMaxFramerateEnabled(true);
    // A number that names no quality (a newer game's, a damaged store) leaves Auto.
    const auto stored =
        Engine::GraphicsQualityFromNumber(store.GetInt(StoreKeys::GraphicsQuality, 0));
    // A stored Auto equals the initial value, so SetQuality returns before touching the frame
    // settings.
    if (stored) SetQuality(*stored);
}

void GraphicsSettings::SetMaxFramerateEnabled(bool value) {
    if (value == maxFramerateEnabled) return;
    maxFramerateEnabled = value;
    Apply(value);
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    store.SetInt(StoreKeys::MaxFramerateEnabled, value ? 1 : 0);
    store.Save();
}

void GraphicsSettings::SetQuality(Engine::GraphicsQuality value) {
    if (value == quality) return;
    quality = value;
    Engine::FrameSettings::Of(Engine::Runtime::Current()).SetGraphicsQuality(value);
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    store.SetInt(StoreKeys::GraphicsQuality, static_cast<int>(value));
    store.Save();
}

void GraphicsSettings::Apply(bool fullRate) {
    Engine::FrameSettings& frames = Engine::FrameSettings::Of(Engine::Runtime::Current());
    const int refreshRate = Engine::Device::RefreshRate();
    if (fullRate) {
        frames.SetTargetFrameRate(refreshRate);
        frames.SetVSyncCount(1);
    } else {
        // The smaller rate wins: a 60 Hz screen gets 30 frames per second, a 24 Hz screen gets 24.
        frames.SetTargetFrameRate(std::min(refreshRate, SavingFramesPerSecond));
        frames.SetVSyncCount(0);
    }
}

}  // namespace Orbvale
