#include "ball/AdminVerifyControls.h"

#include "ball/BallController.h"
#include "ball/LocalPlayerInput.h"
#include "engine/core/ComponentRegistry.h"
#include "run/GameRun.h"
#include "run/SharedGameData.h"
#include "run/records/TrackSession.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Orbvale {

void AdminVerifyControls::Register(Engine::ComponentRegistry& registry) {
    registry.Add<AdminVerifyControls>("AdminVerifyControls");
}

void AdminVerifyControls::OnGameOn() {
    trackSession = SharedGameData::Instance().SuppliedRun;
    if (!trackSession) throw std::logic_error("AdminVerifyControls has no recorded run to check");
    frameIndex = 0;
    firstDeviatingFrame.reset();
    maxDeviation = 0.0f;
    overrun = false;
}

std::int32_t AdminVerifyControls::GetRecordedFrames() const {
    return trackSession ? trackSession->FrameCount() : 0;
}

bool AdminVerifyControls::IsVerified() const {
    return trackSession && frameIndex >= trackSession->FrameCount() && !firstDeviatingFrame &&
           !overrun;
}

// The recorded position was taken when the step's input was set, before the physics step, so
// the replayed one is read at the same point.
void AdminVerifyControls::FixedUpdate() {
    if (!IsGameOn() || !trackSession || !input || !input->GetBall()) return;
    if (firstDeviatingFrame || overrun) return;
    if (frameIndex >= trackSession->FrameCount()) {
        // The finish may come one step after the last recorded frame, not later.
        if (frameIndex > trackSession->FrameCount()) {
            overrun = true;
            if (run) run->LevelFail();
            return;
        }
        ++frameIndex;
        return;
    }
    const auto* frame = trackSession->Frames.Find(frameIndex);
    // A gap in the frames or steering no player can give leaves the path as surely as a
    // position does.
    const bool steerable =
        frame && std::isfinite(frame->XAxisPressure) && std::fabs(frame->XAxisPressure) <= 1.0f;
    const float deviation =
        steerable ? glm::distance(input->GetBall()->GetTransform().GetPosition(),
                                  {frame->PositionX, frame->PositionY, frame->PositionZ})
                  : std::numeric_limits<float>::infinity();
    maxDeviation = std::max(maxDeviation, deviation);
    // A NaN distance is a deviation too: it must not pass the comparison.
    if (!(deviation <= distanceThreshold)) {
        firstDeviatingFrame = frameIndex;
        if (run) run->LevelFail();
        return;
    }
    ++frameIndex;
    input->SetControls(frame->XAxisPressure, frame->BrakeOn);
}

}  // namespace Orbvale
