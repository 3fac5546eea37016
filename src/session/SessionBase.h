#pragma once

#include "leaderboard/records/GameSession.h"
#include "leaderboard/records/RecordTypes.h"

#include <string>

namespace Orbvale {

class BallController;
class FollowBall;
class LocalPlayerInput;
class SessionManager;

// What differs between playing a run and replaying one: made by the session manager once per
// level load and kept until the scene is replaced.
class SessionBase {
public:
    SessionBase(SessionManager& manager, LocalPlayerInput* input, BallController& ball,
                FollowBall* follow);
    SessionBase(const SessionBase&) = delete;
    SessionBase& operator=(const SessionBase&) = delete;
    virtual ~SessionBase() = default;

    // The run starts: the camera follows this ball and the ball is released.
    void OnGameOn();

    // `session` is the copy of the run's game session, already ended with the run's time.
    virtual void LevelFinish(BallController& ball,
                             const Com::Quarnel::Tallyo::DTO::GameSession& session) = 0;
    virtual void LevelFail() = 0;
    // The run as it travels with its game session: serialized and compressed.
    virtual Com::Quarnel::Tallyo::Bytes GetTrackData() const = 0;

    // The scene that was active when the stage was made.
    const std::string& GetLevelName() const { return levelname; }

protected:
    SessionManager& session;
    LocalPlayerInput* input;
    BallController& ball;
    FollowBall* follow;
    std::string levelname;
};

}  // namespace Orbvale
