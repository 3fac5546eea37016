#pragma once

#include "run/GameState.h"

#include <cstdint>
#include <memory>

namespace Com::Quarnel::SharedData {
class SharedTrackSession;
}

namespace Orbvale {

class LevelItemData;
class RunRecorder;

// The attempt at a level as the ball, the track and the HUD see it: its clock, its level, its
// end and the stage that records or replays it. The session manager is the one implementation.
class GameRun {
public:
    // Levels up to this number show the hint to stay in the finish area.
    static constexpr std::int32_t LastTutorialLevel = 3;

    // The game state of the process; every moving part polls it. It survives level loads.
    static inline GameState State = GameState::PreStart;

    virtual ~GameRun() = default;

    // The run's clock and score, in seconds of live physics time.
    virtual float GetGameTime() const = 0;
    // The catalogue entry of this level; null for a scene the catalogue does not know.
    virtual const std::shared_ptr<LevelItemData>& GetLevelData() const = 0;
    virtual bool IsOnline() const = 0;

    // The ball stayed its goal time in the finish area.
    virtual void LevelFinish() = 0;
    // The ball left the course.
    virtual void LevelFail() = 0;

    // The active stage's recording; null unless the stage records a played run.
    virtual RunRecorder* GetRecorder() const = 0;
    // The run the active stage replays; null unless the stage is a replay.
    virtual const Com::Quarnel::SharedData::SharedTrackSession* GetReplayedRun() const = 0;

    // The HUD's offline panel: try the network again, or go on offline.
    virtual void RetryNetwork() = 0;
    virtual void OnTimeoutSetOffline() = 0;

protected:
    GameRun() = default;
    GameRun(const GameRun&) = default;
    GameRun& operator=(const GameRun&) = default;
};

}  // namespace Orbvale
