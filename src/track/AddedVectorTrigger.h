#pragma once

#include "engine/core/Math.h"
#include "track/TriggerBase.h"

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Shifts the camera pivot by an offset while the ball is inside. Offsets of overlapping
// triggers add up on the ball and are taken away again one by one; the look-at hint is simply
// overwritten by the latest trigger entered.
class AddedVectorTrigger : public TriggerBase {
public:
    Engine::Vector3 addedVector{0.0f};
    bool LookAtBall = false;

    static void Register(Engine::ComponentRegistry& registry);

protected:
    void OnEnter(BallController& ball) override;
    void OnLeave(BallController& ball) override;
    void OnStay(BallController&) override {}
};

}  // namespace Orbvale
