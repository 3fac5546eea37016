#pragma once

#include <string>
#include <string_view>

// Every key the game keeps in the persistent store, in one place so that the store's layout can
// be read at a glance. A level's keys start with its scene name, the device's settings version
// with the device identifier; the suffix follows with no separator.
namespace Orbvale::StoreKeys {

// The encrypted player record.
inline constexpr std::string_view PlayerInfo = "PlayerInfo";
// Registration in progress, plain text.
inline constexpr std::string_view Email = "email";
inline constexpr std::string_view UserName = "username";
// Audio settings: integers 0 or 1, and floats.
inline constexpr std::string_view MusicEnabled = "MusicEnabled";
inline constexpr std::string_view SoundEnabled = "SoundEnabled";
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr std::string_view SoundVolume = "SoundVolume";
// Integer 0 or 1.
inline constexpr std::string_view MaxFramerateEnabled = "MaxFramerateEnabled";
// Integer: 0 Auto, 1 Low, 2 Medium, 3 High.
inline constexpr std::string_view GraphicsQuality = "GraphicsQuality";

inline constexpr std::string_view RecordTimeSuffix = "RecordTime";
inline constexpr std::string_view RecordSuffix = "Record";
inline constexpr std::string_view TrackSessionSuffix = "TrackSession";
inline constexpr std::string_view SettingsSuffix = "Settings";

// The level's best time in seconds, a float.
inline std::string RecordTime(std::string_view sceneName) {
    return std::string(sceneName).append(RecordTimeSuffix);
}
// The encrypted result record of the level's best run.
inline std::string Record(std::string_view sceneName) {
    return std::string(sceneName).append(RecordSuffix);
}
// The encrypted recording of the level's best run.
inline std::string TrackSession(std::string_view sceneName) {
    return std::string(sceneName).append(TrackSessionSuffix);
}
// The settings version of this device, an integer.
inline std::string Settings(std::string_view deviceIdentifier) {
    return std::string(deviceIdentifier).append(SettingsSuffix);
}

}  // namespace Orbvale::StoreKeys
