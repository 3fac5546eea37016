#pragma once

namespace Orbvale {

// Returns every process-wide holder of the game to its state at start-up: the game state, the
// menus' choices, the cached player, the music handed between scenes, the sound settings, the
// advert schedule and rotation, the language table, the scroll positions, the level catalogue
// and the connection to the leaderboard service. What is installed rather than held (the
// component types, the advert service, the online flow, the service address) stays.
//
// Every entry point that plays a second level in one process calls it before loading that
// level, so that no run depends on the ones before it.
void ResetProcessState();

}  // namespace Orbvale
