#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <memory>

namespace Engine {
class ComponentRegistry;
class Rigidbody;
}  // namespace Engine

namespace Orbvale {

class AudioControl;
class FollowBall;
class GameRun;
class HudSink;

// The ball's face towards the rest of the game: its body and moving direction, the camera hooks
// the track triggers set, run start and finish, the ground state that steering and the rolling
// sound depend on, sparks while braking, and the timing of its stay in the finish area.
class BallController : public Engine::Component {
public:
    static constexpr float GoalTime = 3.0f;                       // seconds in the finish area
    static constexpr float secondsOfAirTime = 0.1f;               // before the ground check runs
    static constexpr float hitSoundMinThreadhold = 3.5f;          // newton seconds
    static constexpr float hitSoundMaxThreadhold = 15.0f;         // newton seconds
    static constexpr float NoiseStopDistanceFromContact = 0.75f;  // ground ray length
    // The ball's spin limit; the engine's default would stop it rolling fast.
    static constexpr float MaxAngularVelocityRadiansPerSecond = 1000.0f;
    // Sparks of this ball alive at once: braking makes one every step, and without a bound
    // their glow piles up into a blot larger than the ball.
    static constexpr int MaxSparksAlive = 10;

    // Set in the ball's template.
    Engine::Prefab sparkTemplate;
    AudioControl* hitSound = nullptr;
    AudioControl* rollingSound = nullptr;
    AudioControl* brakingSound = nullptr;

    static void Register(Engine::ComponentRegistry& registry);

    // The ball's own body; a ball template without one is a std::logic_error.
    Engine::Rigidbody& GetBody() const;
    // The body's velocity as a unit vector; zero while the ball stands still.
    Engine::Vector3 GetMovingDirection() const;
    // The camera that follows this ball, found before the first frame.
    FollowBall* GetFollowBall() const { return followBall; }

    bool IsTouching() const { return isTouching; }
    // Becoming touching starts the rolling sound 0.1 s later; leaving the ground pauses it. The
    // same value again only acts when the sound settings changed since.
    void SetIsTouching(bool value);
    bool IsCurrentTouching() const { return isCurrentTouching; }

    bool GetBraking() const { return braking; }
    // A change fades the braking sound in (0.1 s) or out (0.25 s).
    void SetBraking(bool value);

    // Extra camera offset and look-at hint, left on the ball by camera triggers.
    Engine::Vector3 GetAddedVector() const { return addedVector; }
    void SetAddedVector(Engine::Vector3 value) { addedVector = value; }
    bool GetLookAtBall() const { return lookAtBall; }
    void SetLookAtBall(bool value) { lookAtBall = value; }

    bool InGoal() const { return inGoal; }
    float GetTimeInGoal() const { return timeInGoal; }

    // The run starts: physics moves the ball, swept against the track.
    void GameOn();
    // The run is over: the ball stops where it is and falls silent.
    void OnFinish();
    // A continuous world-space force of direction × speed for the coming step.
    void AddForce(Engine::Vector3 direction, float speed);

    // Entering and leaving the finish area; leaving resets the stay.
    void SetGoal();
    void UnsetGoal();

    // Pivot turns asked for by track triggers, handed to the camera.
    void SetAngleRotation(Engine::Vector3 addedAngleAxes, float addedAngle);
    void UnsetAngleRotation();

    // Rolling, hit and braking sounds together, in that order.
    void PauseSoundEffects();
    void ResumeSoundEffects();
    void StopSoundEffects();
    void DisableSoundEffects();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;

private:
    void CheckGround();
    void TimeGoalStay();
    void SpawnSpark(Engine::Vector3 point, float speed);
    Engine::Routine StartRollingAfterDelay();

    float airTime = 0.0f;
    // Shared with the sparks, which leave the count when they go, whichever goes first.
    std::shared_ptr<int> sparksAlive = std::make_shared<int>(0);
    FollowBall* followBall = nullptr;
    GameRun* run = nullptr;
    Engine::RoutineHandle startRolling;
    HudSink* hud = nullptr;
    bool inGoal = false;
    Engine::Rigidbody* body = nullptr;
    bool isTouching = false;
    bool isCurrentTouching = false;
    bool braking = false;
    Engine::Vector3 addedVector{0.0f};
    bool lookAtBall = false;
    float timeInGoal = 0.0f;
    // The stay is counted in whole steps: summing the step length in floats would reach the goal
    // time one step late.
    std::int32_t stepsInGoal = 0;
    Engine::ContactPoint lastContactPoint;
};

}  // namespace Orbvale
