/*
 * Tells the ball when it enters and leaves the finish area, ignoring other colliders.
 */
#include "session/FinishLineTrigger.h"

#include "ball/BallOf.h"
#include "engine/core/ComponentRegistry.h"

namespace Orbvale {

void FinishLineTrigger::Register(Engine::ComponentRegistry& registry) {
    registry.Add<FinishLineTrigger>("FinishLineTrigger");
}

void FinishLineTrigger::OnTriggerEnter(Engine::Collider& other) {
    // A repeated enter without an exit does not call SetGoal again.
    if (BallController* ball = BallOf(other); ball && !ball->InGoal()) ball->SetGoal();
}

void FinishLineTrigger::OnTriggerExit(Engine::Collider& other) {
    if (BallController* ball = BallOf(other)) ball->UnsetGoal();
}

}  // namespace Orbvale
