/*
 * Ends the run when the ball enters the volume and removes whatever else does, using scene objects
 * looked up once in Start.
 */
#include "session/EdgeGameOver.h"

#include "ball/BallOf.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "session/SessionManager.h"
#include "ui/UIController.h"

namespace Orbvale {

void EdgeGameOver::Register(Engine::ComponentRegistry& registry) {
    registry.Add<EdgeGameOver>("EdgeGameOver");
}

void EdgeGameOver::Start() {
    ui = GetScene().FindObjectOfType<UIController>();
    sessionManager = GetScene().FindObjectOfType<SessionManager>();
}

void EdgeGameOver::OnTriggerEnter(Engine::Collider& other) {
    if (BallOf(other)) {
        // A scene without a SessionManager leaves the ball untouched, as the return below still
        // skips the destruction.
        if (sessionManager) sessionManager->LevelFail();
        return;
    }
    // The whole body goes, not just the part of it that touched the volume.
    Engine::Rigidbody* body = other.GetAttachedRigidbody();
    // A collider with no rigidbody takes its own object with it.
    GetScene().Destroy(body ? body->GetGameObject() : other.GetGameObject());
}

}  // namespace Orbvale
