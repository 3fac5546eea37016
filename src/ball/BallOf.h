#pragma once

#include "ball/BallController.h"
#include "engine/physics/Collider.h"

namespace Orbvale {

// The ball a collider belongs to, or null; the ball's colliders may sit on child objects.
inline BallController* BallOf(const Engine::Collider& collider) {
    return collider.GetGameObject().GetComponentInParent<BallController>();
}

}  // namespace Orbvale
