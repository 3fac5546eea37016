#pragma once

#include "track/AnimationTrigger.h"

namespace Engine {
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Orbvale {

class BallController;

// A trigger volume that watches the ball while it is inside and runs its animations as long as
// the ball meets the condition of the concrete trigger.
class BallWatchTrigger : public AnimationTrigger {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void FixedUpdate() override;

protected:
    virtual bool ConditionHolds() const = 0;

    BallController* ball = nullptr;
    Engine::Transform* ballTransform = nullptr;
    Engine::Rigidbody* ballBody = nullptr;
    bool animationRunning = false;
};

}  // namespace Orbvale
