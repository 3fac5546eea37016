/*
 * Holds the device's facts in one function-local static. The data folder and the identifier are
 * worked out on first request and then cached, while the language is read from the environment at
 * each call. Asking for the identifier also resolves and creates the data folder, even when the
 * machine id alone would do.
 */
#include "engine/platform/Device.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceIdentifier.h"
#include "engine/platform/SystemLanguage.h"

#include <optional>
#include <utility>

namespace Engine {
namespace {

constexpr int HeadlessRefreshRateHertz = 60;
constexpr const char* MachineIdFile = "/etc/machine-id";

struct DeviceState {
    std::filesystem::path commandLineDataFolder;
    std::optional<std::filesystem::path> dataFolder;
    std::optional<std::string> uniqueIdentifier;
    int refreshRateHertz = HeadlessRefreshRateHertz;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

}  // namespace

void Device::SetDataFolder(std::filesystem::path folder) {
    DeviceState& state = State();
    state.commandLineDataFolder = std::move(folder);
    // Both cached values can depend on the folder, so they are worked out anew on the next
    // request; references returned earlier are no longer valid.
    state.dataFolder.reset();
    state.uniqueIdentifier.reset();
}

const std::filesystem::path& Device::DataFolder() {
    DeviceState& state = State();
    if (!state.dataFolder) state.dataFolder = ResolveDataFolder(state.commandLineDataFolder);
    return *state.dataFolder;
}

const std::string& Device::UniqueIdentifier() {
    DeviceState& state = State();
    if (!state.uniqueIdentifier) {
        state.uniqueIdentifier = LoadDeviceIdentifier(MachineIdFile, DataFolder());
    }
    return *state.uniqueIdentifier;
}

std::string Device::SystemLanguage() {
    return SystemLanguageFromEnvironment();
}

int Device::RefreshRate() {
    return State().refreshRateHertz;
}

void Device::SetRefreshRate(int hertz) {
    State().refreshRateHertz = hertz > 0 ? hertz : HeadlessRefreshRateHertz;
}

}  // namespace Engine
