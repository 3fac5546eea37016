#include "ball/ViewReplyControls.h"

#include "ball/LocalPlayerInput.h"
#include "engine/core/ComponentRegistry.h"
#include "session/SessionManager.h"
#include "session/SessionViewStage.h"

#include <stdexcept>

namespace Orbvale {

void ViewReplyControls::Register(Engine::ComponentRegistry& registry) {
    registry.Add<ViewReplyControls>("ViewReplyControls");
}

void ViewReplyControls::OnGameOn() {
    auto* stage =
        sessionManager ? dynamic_cast<SessionViewStage*>(sessionManager->GetSession()) : nullptr;
    if (!stage) throw std::logic_error("ViewReplyControls needs a view stage with a run to replay");
    trackSession = &stage->GetSharedTrackSession();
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
