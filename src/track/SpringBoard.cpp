#include "track/SpringBoard.h"

#include "data/Utils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace Orbvale {

namespace {

// Share of the plate's speed that becomes the launch impulse.
constexpr float LaunchImpulsePerSpeed = 0.5f;

}  // namespace

void SpringBoard::Register(Engine::ComponentRegistry& registry) {
    registry.Add<SpringBoard>("SpringBoard")
        .Field("endPointDiff", &SpringBoard::endPointDiff)
        .Field("speed", &SpringBoard::speed);
}

void SpringBoard::Start() {
    Engine::Transform& plate = GetTransform();
    startMarker = plate.GetLocalPosition();
    endMarker = startMarker + endPointDiff;
    // The markers are carried through the plate's own space, so the launch direction follows
    // the plate's rotation and scale as well as its parent's.
    force = Utils::GetDirection(plate.TransformPoint(startMarker), plate.TransformPoint(endMarker));
    journeyLength = glm::distance(startMarker, endMarker);
}

void SpringBoard::OnCollisionEnter(const Engine::Collision& collision) {
    if (Engine::Rigidbody* body = collision.GetRigidbody()) Spring(*body);
}

void SpringBoard::Spring(Engine::Rigidbody& obj) {
    ball = &obj;
    startTime = GetTime().GetFixedTime();
    started = true;
}

float SpringBoard::TravelShare() const {
    if (journeyLength <= 0.0f) return 1.0f;
    const float elapsed = GetTime().GetFixedTime() - startTime;
    return std::clamp(elapsed * speed / journeyLength, 0.0f, 1.0f);
}

void SpringBoard::FixedUpdate() {
    if (!started) return;
    Engine::Transform& plate = GetTransform();
    plate.SetLocalPosition(glm::mix(startMarker, endMarker, TravelShare()));
    if (!Engine::Approximately(plate.GetLocalPosition(), endMarker)) return;
    started = false;
    if (Engine::Rigidbody* body = ball.Get())
        body->AddForce(force * speed * LaunchImpulsePerSpeed, Engine::ForceMode::Impulse);
}

}  // namespace Orbvale
