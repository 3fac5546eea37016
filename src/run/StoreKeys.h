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

// The key of one level or one device: its name followed by the suffix.
struct NamedKey {
    std::string_view Suffix;
    std::string operator()(std::string_view name) const { return std::string(name).append(Suffix); }
};

// Of a level's scene name: its best time in seconds, a float; the encrypted result record and
// the encrypted recording of its best run.
inline constexpr NamedKey RecordTime{"RecordTime"};
inline constexpr NamedKey Record{"Record"};
inline constexpr NamedKey TrackSession{"TrackSession"};
// Of the device identifier: the device's settings version, an integer.
inline constexpr NamedKey Settings{"Settings"};

}  // namespace Orbvale::StoreKeys
