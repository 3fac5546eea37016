#include "track/Magnet.h"

#include "ball/BallController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"

namespace Orbvale {

namespace {

constexpr float FourPi = 12.566371f;

// Closer than this the pull has no direction; the ball sits on the magnet's centre.
constexpr float MinPullDistance = 1e-5f;

}  // namespace

void Magnet::Register(Engine::ComponentRegistry& registry) {
    registry.Add<Magnet>("Magnet").Field("magnetForce", &Magnet::magnetForce);
}

void Magnet::Start() {
    ball = GetScene().FindObjectOfType<BallController>();
}

void Magnet::OnTriggerStay(Engine::Collider&) {
    if (!ball) return;
    const Engine::Vector3 toMagnet =
        GetTransform().GetPosition() - ball->GetTransform().GetPosition();
    const float distance = glm::length(toMagnet);
    if (distance < MinPullDistance) return;
    ball->GetBody().AddForce((magnetForce / (FourPi * distance)) * (toMagnet / distance));
}

}  // namespace Orbvale
