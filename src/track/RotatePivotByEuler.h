#pragma once

#include "engine/core/Math.h"
#include "track/TriggerBase.h"

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Turns the camera pivot by an extra angle about an axis, on top of its world rotation at
// scene start, while the ball is inside.
class RotatePivotByEuler : public TriggerBase {
public:
    float addedAngle = 0.0f;  // degrees
    Engine::Vector3 addedAngleAxes{0.0f};

    static void Register(Engine::ComponentRegistry& registry);

protected:
    void OnEnter(BallController& ball) override;
    void OnLeave(BallController& ball) override;
    void OnStay(BallController&) override {}
};

}  // namespace Orbvale
