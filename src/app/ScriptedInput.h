#pragma once

#include "app/RunInput.h"
#include "engine/core/Event.h"

#include <cstddef>
#include <vector>

namespace Engine {
class Runtime;
}

namespace Orbvale {

// Hands one step's input to the device layer (tilt, keys) or to the tilt scheme's brake button,
// as the player's devices would during the coming frame.
void FeedStep(Engine::Runtime& runtime, const StepInput& step, bool keyboard);

// Feeds a scripted run's input, one step per frame, to the device layer (tilt, keys) or to the
// tilt scheme's brake button. Frames must each hold one fixed step; nothing is fed before the
// run is live, so the first line is the run's first step.
class ScriptedInput {
public:
    ScriptedInput(std::vector<StepInput> steps, bool keyboard);

    // Before each frame. After the last line the input stays neutral.
    void BeforeFrame(Engine::Runtime& runtime);
    // Calls BeforeFrame at the start of every frame of the runtime, after a window has read
    // its devices, for as long as the subscription is kept.
    [[nodiscard]] Engine::Subscription FeedEveryFrame(Engine::Runtime& runtime);

private:
    std::vector<StepInput> steps;
    bool keyboard;
    std::size_t next = 0;
};

}  // namespace Orbvale
