#pragma once

#include "ball/ControlType.h"
#include "ball/Steering.h"
#include "engine/core/Component.h"

#include <vector>

namespace Engine {
class Camera;
class ComponentRegistry;
class GameObject;
}  // namespace Engine

namespace Orbvale {

class BallController;
class ControlsBase;

// The input of one fixed step (sideways pressure and brake) and what it does to the ball: a
// sideways push relative to the camera and a brake on the ball's spin, while it touches ground.
class LocalPlayerInput : public Engine::Component {
public:
    // Set in the level.
    Engine::GameObject* OnScreenControls = nullptr;
    Engine::GameObject* AccelerometerControls = nullptr;
    std::vector<ControlsBase*> controls;

    static void Register(Engine::ComponentRegistry& registry);

    ControlType GetControlType() const { return controlType; }
    // Choosing a scheme activates its objects and panel and deactivates the others'.
    void SetControlType(ControlType type);

    BallController* GetBall() const { return ball; }
    // Set by the session manager at level set-up.
    void SetBall(BallController* value) { ball = value; }

    float GetXAxisPressure() const { return xAxisPressure; }
    bool GetBrakeOn() const { return brakeOn; }
    // Pressure −1 … +1; anything else (or not a number) is a std::invalid_argument and changes
    // nothing, since a recording may only hold legal steering values.
    void SetControls(float xAxisPressure, bool brake);

    // The push that `pressure` gives the ball in this step: none while it is in the air or
    // before there is a ball and a camera. An autopilot asks it to learn which way is which.
    Steering::Push PushFor(float pressure) const;

    // The run starts: the active scheme takes over.
    void OnGameOn();

    // One step of the spin brake on one axis (Steering::GetBrakingAngularVelocity).
    float GetBrakingAngularVelocity(float current) const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void ApplySchemeSelection();

    ControlType controlType = ControlType::Accelerometer;
    BallController* ball = nullptr;
    Engine::Camera* camera = nullptr;
    float xAxisPressure = 0.0f;
    bool brakeOn = false;
};

}  // namespace Orbvale
