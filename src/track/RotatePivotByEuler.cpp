/*
 * Gives the ball the configured axis and angle on entry and clears them on exit. Nothing is sent
 * in between, so the ball itself has to hold the setting.
 */
#include "track/RotatePivotByEuler.h"

#include "ball/BallController.h"
#include "engine/core/ComponentRegistry.h"

namespace Orbvale {

void RotatePivotByEuler::Register(Engine::ComponentRegistry& registry) {
    registry.Add<RotatePivotByEuler>("RotatePivotByEuler")
        .Field("addedAngle", &RotatePivotByEuler::addedAngle)
        .Field("addedAngleAxes", &RotatePivotByEuler::addedAngleAxes);
}

void RotatePivotByEuler::OnEnter(BallController& ball) {
    ball.SetAngleRotation(addedAngleAxes, addedAngle);
}

void RotatePivotByEuler::OnLeave(BallController& ball) {
    ball.UnsetAngleRotation();
}

}  // namespace Orbvale
