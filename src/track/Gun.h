#pragma once

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

#include <cstdint>

namespace Engine {
class ComponentRegistry;
class Transform;
}  // namespace Engine

namespace Orbvale {

// Fires a copy of `bulletTemplate` out of its down axis every `interval` seconds of the run.
// The gun runs on fixed steps rather than rendered frames, so that a replay and the service's
// re-simulation see the same projectiles as the run they repeat. It fires its first projectile
// in the first step of the run; once the run has ended it stays silent until the level loads
// again.
class Gun : public Engine::Component {
public:
    // Impulse a projectile leaves with along the gun's down axis, in newton seconds.
    static constexpr float MuzzleImpulse = 40.0f;
    static constexpr float ProjectileMaxAngularVelocity = 1000.0f;  // radians per second

    // The muzzle's placement.
    Engine::Transform* startPosition = nullptr;
    // A projectile, with a rigid body on its root object (checked when the scene loads).
    Engine::Prefab bulletTemplate;
    float interval = 1.0f;  // seconds, 0 or more; 0 fires in every fixed step

    static void Register(Engine::ComponentRegistry& registry);

    enum class Firing : std::int32_t { WaitingForRun, Firing, Stopped };
    Firing GetFiring() const { return firing; }

    void Start() override;
    void FixedUpdate() override;

private:
    void Fire();

    Firing firing = Firing::WaitingForRun;
    // Fixed steps from one shot to the next: the first step at least `interval` after a shot.
    std::int64_t stepsPerShot = 1;
    std::int64_t stepsUntilShot = 0;
};

}  // namespace Orbvale
