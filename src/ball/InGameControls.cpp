#include "ball/InGameControls.h"

#include "run/GameRun.h"
#include "run/RunRecorder.h"

#include <stdexcept>

namespace Orbvale {

void InGameControls::OnGameOn() {
    recorder = run ? run->GetRecorder() : nullptr;
    if (!recorder)
        throw std::logic_error(GetTypeName() + " needs a play stage to record the run into");
}

void InGameControls::FixedUpdate() {
    if (!IsGameOn() || !input) return;
    SetInput();
    // The recording is the run: a step that cannot be recorded must not pass unnoticed.
    if (!recorder) throw std::logic_error(GetTypeName() + " steers a run it was not started for");
    recorder->AddTrackSessionFrame();
}

}  // namespace Orbvale
