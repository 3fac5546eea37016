#pragma once

#include "engine/core/Component.h"

namespace Orbvale {

class BallController;

// A trigger volume that reacts to the ball only: other colliders passing through are ignored.
// Camera triggers act whatever the game state, so their settings also hold in replays and
// before the start.
class TriggerBase : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    virtual void OnEnter(BallController& ball) = 0;
    virtual void OnLeave(BallController& ball) = 0;
    // Once per fixed step while the ball stays inside.
    virtual void OnStay(BallController& ball) = 0;
};

}  // namespace Orbvale
