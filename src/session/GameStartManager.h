#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace Engine {
class ComponentRegistry;
class KeyValueStore;
}  // namespace Engine

namespace Orbvale {

// Runs once in the "Start" scene: writes the default settings on the first start (and after a
// change of their version), prepares the advert clock and opens the level to play next.
class GameStartManager : public Engine::Component {
public:
    static constexpr std::int32_t SettingsVersion = 3;

    static void Register(Engine::ComponentRegistry& registry);

    // Wipes the whole store and writes the defaults unless the stored settings version, kept
    // under the device identifier followed by "Settings", is SettingsVersion.
    static void SetDefaultSettings(Engine::KeyValueStore& store, const std::string& deviceId);

    void Start() override;
};

}  // namespace Orbvale
