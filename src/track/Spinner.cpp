/*
 * Turns an object by speed times the time step while the game is on, through its rigid body if
 * Start found one and otherwise through its transform.
 */
#include "track/Spinner.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "run/GameRun.h"

namespace Orbvale {

void Spinner::Register(Engine::ComponentRegistry& registry) {
    registry.Add<Spinner>("Spinner")
        .Field("direction", &Spinner::direction)
        .Field("speed", &Spinner::speed);
}

void Spinner::Start() {
    body = GetComponent<Engine::Rigidbody>();
    hasBody = body != nullptr;
}

void Spinner::FixedUpdate() {
    if (GameRun::State != GameState::GameOn) return;
    // At 90 degrees per second, a step of 0.02 seconds turns by 1.8 degrees.
    const float degrees = speed * GetTime().GetDeltaTime();
    if (hasBody) {
        body->MoveRotation(body->GetRotation() * Engine::Euler(direction * degrees));
        return;
    }
    Engine::Transform& transform = GetTransform();
    transform.SetLocalRotation(transform.GetLocalRotation() *
                               Engine::AngleAxis(degrees, direction));
}

}  // namespace Orbvale
