/*
 * Holds what a stage works with and starts the run: the camera rig, which a level may lack, gets
 * the ball before it is released.
 */
#include "session/SessionBase.h"

#include "ball/BallController.h"
#include "camera/FollowBall.h"
#include "engine/core/Scene.h"
#include "session/SessionManager.h"

namespace Orbvale {

SessionBase::SessionBase(SessionManager& manager, LocalPlayerInput* input, BallController& ball,
                         FollowBall* follow)
    : session(manager),
      input(input),
      ball(ball),
      follow(follow),
      levelname(manager.GetScene().GetName()) {}

void SessionBase::OnGameOn() {
    if (follow) follow->GameOn(ball);
    ball.GameOn();
}

}  // namespace Orbvale
