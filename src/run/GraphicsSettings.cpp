#include "run/GraphicsSettings.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/platform/display/FrameSettings.h"
#include "engine/store/KeyValueStore.h"
#include "run/StoreKeys.h"

#include <algorithm>

namespace Orbvale {

GraphicsSettings::GraphicsSettings() {
    if (Engine::KeyValueStore::Instance().GetInt(StoreKeys::MaxFramerateEnabled, 0) == 1)
        SetMaxFramerateEnabled(true);
}

void GraphicsSettings::SetMaxFramerateEnabled(bool value) {
    if (value == maxFramerateEnabled) return;
    maxFramerateEnabled = value;
    Apply(value);
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    store.SetInt(StoreKeys::MaxFramerateEnabled, value ? 1 : 0);
    store.Save();
}

void GraphicsSettings::Apply(bool fullRate) {
    Engine::FrameSettings& frames = Engine::FrameSettings::Of(Engine::Runtime::Current());
    const int refreshRate = Engine::Device::RefreshRate();
    if (fullRate) {
        frames.SetTargetFrameRate(refreshRate);
        frames.SetVSyncCount(1);
    } else {
        frames.SetTargetFrameRate(std::min(refreshRate, SavingFramesPerSecond));
        frames.SetVSyncCount(0);
    }
}

}  // namespace Orbvale
