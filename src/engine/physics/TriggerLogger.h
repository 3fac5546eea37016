#pragma once

#include "engine/core/Component.h"

namespace Engine {

// Logs what enters and leaves the triggers of its object, with the game time: a diagnostic a
// scene can place on a trigger (the headless demo shows its ball arriving this way).
class TriggerLogger final : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace Engine
