/*
 * Adds this trigger's vector to the ball's running offset on entry and subtracts it again on exit.
 */
#include "track/AddedVectorTrigger.h"

#include "ball/BallController.h"
#include "engine/core/ComponentRegistry.h"

namespace Orbvale {

void AddedVectorTrigger::Register(Engine::ComponentRegistry& registry) {
    registry.Add<AddedVectorTrigger>("AddedVectorTrigger")
        .Field("addedVector", &AddedVectorTrigger::addedVector)
        .Field("LookAtBall", &AddedVectorTrigger::LookAtBall);
}

void AddedVectorTrigger::OnEnter(BallController& ball) {
    ball.SetAddedVector(ball.GetAddedVector() + addedVector);
    ball.SetLookAtBall(LookAtBall);
}

void AddedVectorTrigger::OnLeave(BallController& ball) {
    // Cancels what OnEnter added, which works out only if addedVector has not changed while the
    // ball was inside.
    ball.SetAddedVector(ball.GetAddedVector() - addedVector);
    ball.SetLookAtBall(false);
}

}  // namespace Orbvale
