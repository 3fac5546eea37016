#include "ball/AdminVerifyControls.h"

#include "ball/BallController.h"
#include "ball/LocalPlayerInput.h"
#include "engine/core/ComponentRegistry.h"
#include "run/SharedGameData.h"
#include "run/records/TrackSession.h"

#include <algorithm>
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
}

bool AdminVerifyControls::IsVerified() const {
    return trackSession && frameIndex >= trackSession->FrameCount() && !firstDeviatingFrame;
}

// The recorded position was taken when the step's input was set, before the physics step, so
// the replayed one is read at the same point.
void AdminVerifyControls::FixedUpdate() {
    if (!IsGameOn() || !trackSession || !input || !input->GetBall()) return;
    if (frameIndex >= trackSession->FrameCount()) return;
    const auto& frame = trackSession->Frames.At(frameIndex);
    const Engine::Vector3 recorded(frame.PositionX, frame.PositionY, frame.PositionZ);
    const float deviation = glm::distance(input->GetBall()->GetTransform().GetPosition(), recorded);
    // A NaN distance is a deviation too: it must not pass the comparison below.
    if (!(deviation <= distanceThreshold) && !firstDeviatingFrame) firstDeviatingFrame = frameIndex;
    maxDeviation = std::max(maxDeviation, deviation);
    ++frameIndex;
    input->SetControls(frame.XAxisPressure, frame.BrakeOn);
}

}  // namespace Orbvale
