#pragma once

#include "engine/core/Math.h"
#include "track/AnimationBase.h"

namespace Orbvale {

// Swings its object's local scale between its start scale and `newScale`.
class SizeAnimation : public AnimationBase {
public:
    Engine::Vector3 newScale{1.0f};

    static void Register(Engine::ComponentRegistry& registry);

    void ResetAnimation() override;

protected:
    void OnStart() override;
    void AnimationUpdate() override;
    void OnAnimateOn() override {}
    void OnAnimateOff() override {}

private:
    Engine::Vector3 startScale{1.0f};
    Engine::Vector3 scaleChange{0.0f};
};

}  // namespace Orbvale
