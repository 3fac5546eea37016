#pragma once

#include "engine/core/Component.h"

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

class SessionManager;
class UIController;

// A volume bounding the course: the ball entering it fails the run; anything else that enters
// is destroyed, so stray bodies never pile up outside the course.
class EdgeGameOver : public Engine::Component {
public:
    static void Register(Engine::ComponentRegistry& registry);

    void Start() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    UIController* ui = nullptr;
    SessionManager* sessionManager = nullptr;
};

}  // namespace Orbvale
