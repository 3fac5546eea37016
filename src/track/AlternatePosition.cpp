/*
 * Counts fixed steps up to the leg length and back to 0, pushing the body at each turn.
 * FixedUpdate moves the counter and marks a push as due; Push carries it out once and clears the
 * mark. Steps outside GameOn, or without a body found in Start, leave the counter alone.
 */
#include "track/AlternatePosition.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "run/GameRun.h"

#include <cmath>

namespace Orbvale {

namespace {

// The step counter is a float: above this it can no longer count in single steps.
constexpr float MaxFrames = 16777216.0f;

void ReadFrames(AlternatePosition& shuttle, const nlohmann::json& value,
                Engine::FieldContext& context) {
    float frames = 0.0f;
    Engine::FieldKind<float>::Read(value, frames, context);
    // The negated comparison also rejects NaN. A fraction such as 2.5 would never equal the
    // counter, so the shuttle would never turn.
    if (!(frames > 0.0f) || frames > MaxFrames || std::floor(frames) != frames)
        Engine::ThrowExpected("a positive whole number of fixed steps up to 16777216", value);
    shuttle.frames = frames;
}

}  // namespace

void AlternatePosition::Register(Engine::ComponentRegistry& registry) {
    registry.Add<AlternatePosition>("AlternatePosition")
        .Field("power", &AlternatePosition::power)
        .Field("frames", ReadFrames);
}

void AlternatePosition::Start() {
    body = GetComponent<Engine::Rigidbody>();
}

void AlternatePosition::FixedUpdate() {
    if (GameRun::State != GameState::GameOn || !body) return;
    // With frames 3, the push already due at the start goes out on step 1, the return push on step
    // 3 and the next outward push on step 6.
    if (!flipped) {
        frame += 1.0f;
        if (frame == frames) {
            move = true;
            flipped = true;
        }
    } else {
        frame -= 1.0f;
        if (frame == 0.0f) {
            move = true;
            flipped = false;
        }
    }
    // The leg just turned to decides the push: outward while not flipped.
    Push(flipped ? -power : power);
}

void AlternatePosition::Push(Engine::Vector3 impulse) {
    if (!move) return;
    body->SetVelocity(Engine::ZeroVector);
    body->AddForce(impulse, Engine::ForceMode::Impulse);
    move = false;
}

}  // namespace Orbvale
