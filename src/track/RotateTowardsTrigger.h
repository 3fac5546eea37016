#pragma once

#include "track/TriggerBase.h"

namespace Engine {
class ComponentRegistry;
class Transform;
}  // namespace Engine

namespace Orbvale {

// Makes the ball's camera look at a point of the course while the ball is inside.
class RotateTowardsTrigger : public TriggerBase {
public:
    Engine::Transform* ObjectToFollow = nullptr;

    static void Register(Engine::ComponentRegistry& registry);

protected:
    void OnEnter(BallController& ball) override { Aim(ball); }
    void OnLeave(BallController& ball) override;
    // Entering another look-at volume may have changed the target; staying here claims it back.
    void OnStay(BallController& ball) override { Aim(ball); }

private:
    void Aim(BallController& ball);
};

}  // namespace Orbvale
