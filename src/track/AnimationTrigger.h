#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

class AnimationBase;
class HudSink;

// Groups the animations of one object and can show a game message while they run. Started for
// a fixed time by the HUD, or by the ball through the track triggers derived from it.
class AnimationTrigger : public Engine::Component {
public:
    Engine::GameObject* animatedObject = nullptr;
    // Shows nothing during replays.
    bool disableOnView = false;
    // Shown unlocalized as the HUD's game message while the animations run.
    std::string gameMessage;

    static void Register(Engine::ComponentRegistry& registry);

    void ResetAnimations();
    void StartAnimations();
    void EndAnimations();
    void PauseAnimations();

    const std::vector<AnimationBase*>& GetAnimations() const { return anims; }

    void Awake() override;

protected:
    template <class Builder>
    static Builder& AddTriggerFields(Builder& type) {
        return type.Field("animatedObject", &AnimationTrigger::animatedObject)
            .Field("disableOnView", &AnimationTrigger::disableOnView)
            .Field("gameMessage", &AnimationTrigger::gameMessage);
    }

    std::vector<AnimationBase*> anims;
    // The HUD that shows the game message; only a level's run has one.
    HudSink* hud = nullptr;
};

}  // namespace Orbvale
