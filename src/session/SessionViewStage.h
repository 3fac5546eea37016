#pragma once

#include "run/records/SharedTrackSession.h"
#include "session/SessionBase.h"

namespace Orbvale {

// A recorded run replayed: its input drives the ball and only the end is shown.
class SessionViewStage : public SessionBase {
public:
    SessionViewStage(SessionManager& manager, LocalPlayerInput* input, BallController& ball,
                     FollowBall* follow, Com::Quarnel::SharedData::SharedTrackSession trackSession);

    void LevelFinish(BallController& ball,
                     const Com::Quarnel::Tallyo::DTO::GameSession& session) override;
    // A replayed ball that leaves the course ends nothing.
    void LevelFail() override {}
    Com::Quarnel::Tallyo::Bytes GetTrackData() const override;

    const Com::Quarnel::SharedData::SharedTrackSession& GetSharedTrackSession() const {
        return sharedTrackSession;
    }

private:
    Com::Quarnel::SharedData::SharedTrackSession sharedTrackSession;
};

}  // namespace Orbvale
