/*
 * Holds the pressure and brake that the active scheme writes through SetControls, and applies them
 * to the ball in FixedUpdate. Start picks the scheme from the game mode, and ApplySchemeSelection
 * activates the matching objects. The stored values persist until the next SetControls call, so a
 * step without one repeats them.
 */
#include "ball/LocalPlayerInput.h"

#include "ball/BallController.h"
#include "ball/ControlsBase.h"
#include "ball/Steering.h"
#include "camera/FollowBall.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "run/GameRun.h"
#include "run/SharedGameData.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Orbvale {

void LocalPlayerInput::Register(Engine::ComponentRegistry& registry) {
    registry.Add<LocalPlayerInput>("LocalPlayerInput")
        .Field("OnScreenControls", &LocalPlayerInput::OnScreenControls)
        .Field("AccelerometerControls", &LocalPlayerInput::AccelerometerControls)
        .Field("controls", &LocalPlayerInput::controls);
}

void LocalPlayerInput::Awake() {
    controlType = ControlType::Accelerometer;
}

void LocalPlayerInput::Start() {
    // While the camera is null, PushFor gives no push and FixedUpdate does nothing.
    if (auto* follow = GetScene().FindObjectOfType<FollowBall>(true))
        camera = follow->GetGameObject().GetComponentInChildren<Engine::Camera>(true);
    switch (SharedGameData::Instance().Mode) {
        case GameMode::ViewLocalStage:
        case GameMode::ViewOnlineStage:
            controlType = ControlType::ViewReply;
            break;
        case GameMode::AdminVerifyStage:
            controlType = ControlType::AdminVerify;
            break;
        // Keeps the choice made so far: the accelerometer from Awake, or whatever SetControlType
        // set before Start.
        case GameMode::SinglePlayer:
            break;
    }
    ApplySchemeSelection();
}

void LocalPlayerInput::SetControlType(ControlType type) {
    controlType = type;
    ApplySchemeSelection();
}

void LocalPlayerInput::ApplySchemeSelection() {
    for (ControlsBase* scheme : controls)
        if (scheme) scheme->GetGameObject().SetActive(scheme->TypeOfControl() == controlType);
    if (OnScreenControls) OnScreenControls->SetActive(controlType == ControlType::OnScreen);
    if (AccelerometerControls)
        AccelerometerControls->SetActive(controlType == ControlType::Accelerometer);
}

void LocalPlayerInput::SetControls(float pressure, bool brake) {
    // The finite test is needed because NaN fails both range comparisons and would slip through.
    // Throwing before the assignments keeps the previous pressure and brake.
    if (!std::isfinite(pressure) || pressure < -1.0f || pressure > 1.0f)
        throw std::invalid_argument("steering pressure must be finite and within -1 ... +1, got " +
                                    std::to_string(pressure));
    xAxisPressure = pressure;
    brakeOn = brake;
}

void LocalPlayerInput::OnGameOn() {
    // Schemes of other types get no call, which spares them stage checks that throw, such as the
    // one in ViewReplyControls during a played run.
    for (ControlsBase* scheme : controls)
        if (scheme && scheme->TypeOfControl() == controlType) scheme->OnGameOn();
}

float LocalPlayerInput::GetBrakingAngularVelocity(float current) const {
    return Steering::GetBrakingAngularVelocity(current);
}

Steering::Push LocalPlayerInput::PushFor(float pressure) const {
    if (!ball || !camera || !ball->IsTouching()) return {};
    return Steering::SidewaysPush(camera->GetTransform().GetForward(), ball->GetMovingDirection(),
                                  pressure);
}

void LocalPlayerInput::FixedUpdate() {
    if (GameRun::State != GameState::GameOn || !ball || !camera) return;
    if (!ball->IsTouching()) {
        // In the air the ball's braking state is off even while brakeOn is set. brakeOn itself is
        // kept, so braking resumes on landing if it is still held.
        ball->SetBraking(false);
        return;
    }
    if (xAxisPressure != 0.0f) {
        const Steering::Push push = PushFor(xAxisPressure);
        ball->AddForce(push.direction, push.speed);
    }
    if (brakeOn) {
        ball->SetBraking(true);
        Engine::Rigidbody& body = ball->GetBody();
        body.SetAngularVelocity(Steering::BrakeSpin(body.GetAngularVelocity()));
    } else {
        ball->SetBraking(false);
    }
}

}  // namespace Orbvale
