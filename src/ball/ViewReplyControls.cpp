#include "ball/ViewReplyControls.h"

#include "ball/LocalPlayerInput.h"
#include "engine/core/ComponentRegistry.h"
#include "run/GameRun.h"
#include "run/records/SharedTrackSession.h"

#include <stdexcept>

namespace Orbvale {

void ViewReplyControls::Register(Engine::ComponentRegistry& registry) {
    registry.Add<ViewReplyControls>("ViewReplyControls");
}

void ViewReplyControls::OnGameOn() {
    trackSession = run ? run->GetReplayedRun() : nullptr;
    if (!trackSession)
        throw std::logic_error("ViewReplyControls needs a view stage with a run to replay");
    frameIndex = 0;
}

void ViewReplyControls::FixedUpdate() {
    if (!IsGameOn() || !trackSession || !input) return;
    if (frameIndex >= trackSession->FrameCount()) return;
    // The step is used up even if its frame is refused, so later frames keep their steps.
    const auto& frame = trackSession->GetFrame(frameIndex++);
    input->SetControls(frame.XAxisPressure, frame.BrakeOn);
}

}  // namespace Orbvale
