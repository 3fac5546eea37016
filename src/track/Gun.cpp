/*
 * Fires copies of a bullet prefab at an even spacing of fixed steps while the run is on. Start
 * turns the interval in seconds into a step count; FixedUpdate counts it down and calls Fire. The
 * state moves one way, from waiting to firing to stopped, so a gun that has seen the run leave
 * GameOn does not fire again.
 */
#include "track/Gun.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "run/GameRun.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

namespace Orbvale {

namespace {

// Longer intervals than this never fire again in any run; keeps the step count in range.
constexpr double MaxIntervalSeconds = 1e9;
constexpr double FixedStepSeconds =
    static_cast<double>(Engine::Time::FixedStepNanoseconds) / Engine::Time::NanosecondsPerSecond;
// An interval meant as a whole number of steps (1 s, 0.1 s) comes out a hair above it as a
// float; it must not wait one step more.
constexpr double StepRoundingTolerance = 1e-4;

// Looks at the root object alone, because Fire takes the body from the instantiated object itself.
bool HasBodyAtRoot(const Engine::Prefab& prefab) {
    const auto& components = prefab.GetDefinition().root.components;
    return std::any_of(components.begin(), components.end(), [](const auto& component) {
        return component.type->GetType() == std::type_index(typeid(Engine::Rigidbody));
    });
}

void ReadBulletTemplate(Gun& gun, const nlohmann::json& value, Engine::FieldContext& context) {
    Engine::Prefab prefab;
    Engine::FieldKind<Engine::Prefab>::Read(value, prefab, context);
    // An empty prefab passes this check and is stored; Fire then does nothing.
    if (prefab && !HasBodyAtRoot(prefab))
        throw Engine::FieldError("template \"" + prefab.GetPath() +
                                 "\" has no Rigidbody on its root object");
    gun.bulletTemplate = std::move(prefab);
}

void ReadInterval(Gun& gun, const nlohmann::json& value, Engine::FieldContext& context) {
    float seconds = 0.0f;
    Engine::FieldKind<float>::Read(value, seconds, context);
    // Written as a negation so that NaN is refused too and cannot reach the step calculation in
    // Start.
    if (!(seconds >= 0.0f)) Engine::ThrowExpected("0 or more seconds", value);
    gun.interval = seconds;
}

}  // namespace

void Gun::Register(Engine::ComponentRegistry& registry) {
    registry.Add<Gun>("Gun")
        .Field("startPosition", &Gun::startPosition)
        .Field("bulletTemplate", ReadBulletTemplate)
        .Field("interval", ReadInterval);
}

void Gun::Start() {
    // Rounds up to whole steps after taking off the tolerance: a quotient of 50.000001 becomes
    // 49.999901 and rounds up to 50 instead of 51.
    const double steps =
        std::ceil(std::min(static_cast<double>(interval), MaxIntervalSeconds) / FixedStepSeconds -
                  StepRoundingTolerance);
    // An interval of 0 comes out as 0 steps and is raised to 1, which means a shot on every fixed
    // step.
    stepsPerShot = std::max<std::int64_t>(1, static_cast<std::int64_t>(steps));
}

void Gun::FixedUpdate() {
    switch (firing) {
        case Firing::Stopped:
            return;
        case Firing::WaitingForRun:
            if (GameRun::State != GameState::GameOn) return;
            firing = Firing::Firing;
            // Zero lets the countdown below pass at once, so the first shot falls on the same step
            // that sees the run start.
            stepsUntilShot = 0;
            break;
        case Firing::Firing:
            if (GameRun::State != GameState::GameOn) {
                firing = Firing::Stopped;
                return;
            }
            break;
    }
    // With stepsPerShot 3, the two steps after a shot lower the count to 2 and 1 and return; the
    // third reaches 0 and fires.
    if (stepsUntilShot > 0 && --stepsUntilShot > 0) return;
    Fire();
    stepsUntilShot = stepsPerShot;
}

void Gun::Fire() {
    if (!bulletTemplate || !startPosition) return;
    Engine::GameObject& bullet = GetScene().Instantiate(
        bulletTemplate, startPosition->GetPosition(), startPosition->GetRotation());
    Engine::Rigidbody* body = bullet.GetComponent<Engine::Rigidbody>();
    if (!body) return;
    body->SetMaxAngularVelocity(ProjectileMaxAngularVelocity);
    // The push follows the gun's own up axis, whereas startPosition gives only the place and
    // rotation of the new bullet.
    body->AddForce(-MuzzleImpulse * GetTransform().GetUp(), Engine::ForceMode::Impulse);
}

}  // namespace Orbvale
