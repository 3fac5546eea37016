#pragma once

#include "engine/core/Component.h"

namespace Engine {
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Orbvale {

// A rig that follows one placement, with the body found on it.
class AbstractTargetFollower : public Engine::Component {
public:
    Engine::Transform* GetTarget() const { return target; }
    void SetTarget(Engine::Transform* newTarget);

protected:
    Engine::Transform* target = nullptr;
    Engine::Rigidbody* targetRigidbody = nullptr;
};

}  // namespace Orbvale
