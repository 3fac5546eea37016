#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class ComponentRegistry;
class Rigidbody;
}  // namespace Engine

namespace Orbvale {

// A shuttle: pushes its body out with `power`, back with -`power` after `frames` fixed steps,
// out again after another `frames` steps, and so on during the run. Every push stops the body
// first. With `frames` 1 the first push is the return push and the pushes alternate every step.
class AlternatePosition : public Engine::Component {
public:
    Engine::Vector3 power{0.0f};  // impulse of one push
    // Fixed steps per leg; scene files may set only positive whole numbers, since the counter
    // turns on exact equality.
    float frames = 1.0f;

    static void Register(Engine::ComponentRegistry& registry);

    bool IsFlipped() const { return flipped; }
    float GetFrame() const { return frame; }

    void Start() override;
    void FixedUpdate() override;

private:
    void Push(Engine::Vector3 impulse);

    Engine::Rigidbody* body = nullptr;
    bool flipped = false;  // on the return leg
    float frame = 0.0f;
    bool move = true;  // a push is due
};

}  // namespace Orbvale
