#pragma once

#include "engine/core/Math.h"
#include "track/AnimationBase.h"

namespace Engine {
class Text;
}

namespace Orbvale {

// Swings a label's colour between two colours with the frame counter.
class TextColorAnimation : public AnimationBase {
public:
    Engine::Color startColor{1.0f};
    Engine::Color endColor{1.0f};
    Engine::Text* text = nullptr;
    // Shows the label while animating and hides it otherwise.
    bool hideText = false;
    // Whether alpha takes part in the swing.
    bool usealpha = false;

    static void Register(Engine::ComponentRegistry& registry);

    void ResetAnimation() override;

protected:
    void OnStart() override;
    void AnimationUpdate() override;
    void OnAnimateOn() override;
    void OnAnimateOff() override;

private:
    float rChange = 0.0f;
    float bChange = 0.0f;
    float gChange = 0.0f;
    float aChange = 0.0f;
};

}  // namespace Orbvale
