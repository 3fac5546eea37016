#pragma once

#include <string>

namespace Orbvale {

// The few HUD calls the ball and the track make during a run: the finish-area timing and its
// sounds, the hint line and the game message. The level's HUD is the one implementation.
class HudSink {
public:
    virtual ~HudSink() = default;

    // The ball entered the finish area: music fades out, the goal timer shows.
    virtual void StartGoalTimer() = 0;
    // Seconds left of the goal stay.
    virtual void SetGoalTimeMessage(float secondsLeft) = 0;
    // The ball left the finish area: music fades in, the goal timer empties.
    virtual void StopGoalTimeMessage() = 0;
    virtual void PlayGoalTimerSound() = 0;
    virtual void StopGoalTimerSound() = 0;
    virtual void PlayGoalSound() = 0;

    virtual void SetSmallFontMessage(const std::string& message) = 0;
    virtual void StartSmallFontAnimation(float timeForAnimations) = 0;

    virtual void SetMessage(const std::string& text) = 0;
    virtual void ClearMessage() = 0;

protected:
    HudSink() = default;
    HudSink(const HudSink&) = default;
    HudSink& operator=(const HudSink&) = default;
};

}  // namespace Orbvale
