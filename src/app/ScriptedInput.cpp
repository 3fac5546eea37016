/*
 * Replays a list of prepared steps as player input. Each frame start in which the run is live
 * takes one step and writes it either as key states or as an acceleration plus a brake press.
 * Frames outside a live run consume no step.
 */
#include "app/ScriptedInput.h"

#include "ball/AccelerometerInput.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/input/Input.h"
#include "session/SessionManager.h"

#include <utility>

namespace Orbvale {

ScriptedInput::ScriptedInput(std::vector<StepInput> steps, bool keyboard)
    : steps(std::move(steps)), keyboard(keyboard) {}

void FeedStep(Engine::Runtime& runtime, const StepInput& step, bool keyboard) {
    Engine::Input& input = Engine::Input::Of(runtime);
    input.BeginFrame();
    if (keyboard) {
        input.SetKey(Engine::KeyCode::LeftArrow, step.left);
        input.SetKey(Engine::KeyCode::RightArrow, step.right);
        input.SetKey(Engine::KeyCode::Space, step.brake);
        return;
    }
    input.SetAcceleration({step.accelerationX, 0.0f, -1.0f});
    if (auto* tilt = runtime.GetActiveScene().FindObjectOfType<AccelerometerInput>()) {
        if (step.brake)
            tilt->PressBrakeDown();
        else
            tilt->PressBrakeUp();
    }
}

void ScriptedInput::BeforeFrame(Engine::Runtime& runtime) {
    if (GameRun::State != GameState::GameOn) return;
    // With three steps, the fourth live frame already gets a default StepInput.
    FeedStep(runtime, next < steps.size() ? steps[next] : StepInput{}, keyboard);
    ++next;
}

Engine::Subscription ScriptedInput::FeedEveryFrame(Engine::Runtime& runtime) {
    // The callback holds this object and the runtime by address, so both must outlive the
    // subscription and stay in place.
    return runtime.InputPhase.Subscribe([this, &runtime] { BeforeFrame(runtime); });
}

}  // namespace Orbvale
