#pragma once

#include "run/RunRecorder.h"
#include "run/records/TrackSession.h"
#include "session/SessionBase.h"

namespace Orbvale {

// A run the player plays: recorded step by step, its result saved when it finishes.
class SessionPlayStage : public SessionBase, public RunRecorder {
public:
    SessionPlayStage(SessionManager& manager, LocalPlayerInput* input, BallController& ball,
                     FollowBall* follow, Com::Quarnel::SharedData::TrackSession trackSession);

    void AddTrackSessionFrame() override;

    void LevelFinish(BallController& ball,
                     const Com::Quarnel::Tallyo::DTO::GameSession& session) override;
    void LevelFail() override;
    Com::Quarnel::Tallyo::Bytes GetTrackData() const override;

    const Com::Quarnel::SharedData::TrackSession& GetTrackSession() const { return trackSession; }

private:
    Com::Quarnel::SharedData::TrackSession trackSession;
};

}  // namespace Orbvale
