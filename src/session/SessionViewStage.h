#pragma once

#include "run/GameState.h"
#include "run/records/SharedTrackSession.h"
#include "session/SessionBase.h"

#include <string>

namespace Orbvale {

// A recorded run replayed: its input drives the ball and only the end is shown.
class SessionViewStage : public SessionBase {
public:
    SessionViewStage(SessionManager& manager, LocalPlayerInput* input, BallController& ball,
                     FollowBall* follow, Com::Quarnel::SharedData::SharedTrackSession trackSession);

    void LevelFinish(BallController& ball,
                     const Com::Quarnel::Tallyo::DTO::GameSession& session) override;
    // A replayed ball that leaves the course ends the replay as failed: the recorded run did not
    // go that way, and there is nothing left worth watching.
    void LevelFail() override;
    Com::Quarnel::Tallyo::Bytes GetTrackData() const override;

    const Com::Quarnel::SharedData::SharedTrackSession& GetSharedTrackSession() const {
        return sharedTrackSession;
    }

private:
    // Stops the ball where it is and leaves for the list the replay came from.
    void EndReplay(BallController& ball, GameState end, std::string message);

    Com::Quarnel::SharedData::SharedTrackSession sharedTrackSession;
};

}  // namespace Orbvale
