#pragma once

#include "engine/core/Math.h"
#include "track/AnimationBase.h"

namespace Engine {
class Image;
}

namespace Orbvale {

// Swings an image's colour between two colours with the frame counter, fully opaque while it
// runs.
class BackgroundColorAnimation : public AnimationBase {
public:
    Engine::Color startColor{1.0f};
    Engine::Color endColor{1.0f};
    Engine::Image* image = nullptr;

    static void Register(Engine::ComponentRegistry& registry);

protected:
    void OnStart() override;
    void AnimationUpdate() override;
    void OnAnimateOn() override {}
    void OnAnimateOff() override;

private:
    float rChange = 0.0f;
    float bChange = 0.0f;
    float gChange = 0.0f;
};

}  // namespace Orbvale
