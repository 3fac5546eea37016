#pragma once

#include <array>
#include <string_view>

// The scenes the game loads by name, in one place; each has its file under content/scenes. The
// levels' scenes come from the level catalogue instead.
namespace Orbvale::SceneNames {

inline constexpr const char* Start = "Start";
inline constexpr const char* Main = "Main";
inline constexpr const char* PlayLevels = "PlayLevels";
inline constexpr const char* LocalViewLevels = "LocalViewLevels";
inline constexpr const char* SelectHighScoreLevel = "SelectHighScoreLevel";
inline constexpr const char* Settings = "Settings";
inline constexpr const char* MessageToSignUp = "MessageToSignUp";
inline constexpr const char* Ad = "Ad";
// The top lists of one level, and the sign-up screen.
inline constexpr const char* DisplayScore = "DisplayScore";
inline constexpr const char* CreatePlayer = "CreatePlayer";
// Shown instead of any screen that finds the leaderboard speaking another protocol version.
inline constexpr const char* WrongVersion = "WrongVersion";

// The empty scene the verifier waits in between the runs it replays.
inline constexpr const char* AdminLoop = "AdminLoop";

inline constexpr std::array<std::string_view, 12> Loaded = {
    Start,           Main, PlayLevels,   LocalViewLevels, SelectHighScoreLevel, Settings,
    MessageToSignUp, Ad,   DisplayScore, CreatePlayer,    WrongVersion,         AdminLoop,
};

}  // namespace Orbvale::SceneNames
