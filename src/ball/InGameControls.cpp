#include "ball/InGameControls.h"

#include "session/SessionManager.h"
#include "session/SessionPlayStage.h"

#include <stdexcept>

namespace Orbvale {

void InGameControls::OnGameOn() {
    session =
        sessionManager ? dynamic_cast<SessionPlayStage*>(sessionManager->GetSession()) : nullptr;
    if (!session)
        throw std::logic_error(GetTypeName() + " needs a play stage to record the run into");
}

void InGameControls::FixedUpdate() {
    if (!IsGameOn() || !input) return;
    SetInput();
    // The recording is the run: a step that cannot be recorded must not pass unnoticed.
    if (!session) throw std::logic_error(GetTypeName() + " steers a run it was not started for");
    session->AddTrackSessionFrame();
}

}  // namespace Orbvale
