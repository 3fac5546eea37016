#pragma once

#include "engine/core/Component.h"

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// A frame-counted animation: while animating, the frame counts one step per rendered frame
// from 0 up to `frames` and back down, turning exactly at the ends, and the concrete animation
// paints itself from it.
class AnimationBase : public Engine::Component {
public:
    // Length of one sweep in rendered frames; a positive whole number.
    float frames = 0.0f;

    bool IsAnimating() const { return animate; }
    bool GetStartFlipped() const { return startFlipped; }
    void SetStartFlipped(bool value) { startFlipped = value; }
    bool IsFlipped() const { return flipped; }
    float GetFrame() const { return frame; }

    void AnimateOn();
    void AnimateOff();
    // Stops where it is, keeping frame and direction.
    void AnimatePause();
    virtual void ResetAnimation();

    void Start() override;
    void Update() override;

protected:
    // The fields every animation has, for the Register functions of the concrete ones.
    template <class Builder>
    static Builder& AddAnimationFields(Builder& type) {
        return type.Field("frames", &AnimationBase::frames)
            .Field("startFlipped", &AnimationBase::startFlipped);
    }

    virtual void OnStart() = 0;
    // After every step of the counter, with `flipped` as the step left it.
    virtual void AnimationUpdate() = 0;
    virtual void OnAnimateOn() = 0;
    virtual void OnAnimateOff() = 0;

    bool startFlipped = false;
    bool flipped = false;
    bool animate = false;
    float frame = 0.0f;
};

}  // namespace Orbvale
