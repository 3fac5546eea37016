#pragma once

#include "session/SessionBase.h"
#include "session/records/TrackSession.h"

namespace Orbvale {

// A run the player plays: recorded step by step, its result saved when it finishes.
class SessionPlayStage : public SessionBase {
public:
    SessionPlayStage(SessionManager& manager, LocalPlayerInput* input, BallController& ball,
                     FollowBall* follow, Com::Quarnel::SharedData::TrackSession trackSession);

    // Called by the recording control schemes once per fixed step while the run is live, after
    // they set that step's input. A recording that reaches its frame limit ends the run as a
    // failed one.
    void AddTrackSessionFrame();

    void LevelFinish(BallController& ball,
                     const Com::Quarnel::Tallyo::DTO::GameSession& session) override;
    void LevelFail() override;
    Com::Quarnel::Tallyo::Bytes GetTrackData() const override;

    const Com::Quarnel::SharedData::TrackSession& GetTrackSession() const { return trackSession; }

private:
    Com::Quarnel::SharedData::TrackSession trackSession;
};

}  // namespace Orbvale
