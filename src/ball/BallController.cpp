/*
 * Turns the ball's physics events into sound, sparks and the finish. Collision callbacks record
 * contact and speed, while FixedUpdate checks whether the ball has left the ground and counts its
 * stay in the goal. Two flags share the ground state: isCurrentTouching follows the contact
 * callbacks directly, and isTouching, which drives the rolling sound, lags behind so that short
 * hops don't count. Awake must find the body before Start, GameOn or a force uses it; GameOn and
 * OnFinish switch that body between simulated and kinematic.
 */
#include "ball/BallController.h"

#include "audio/AudioControl.h"
#include "ball/SparkController.h"
#include "camera/FollowBall.h"
#include "data/LevelItemData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "run/GameRun.h"
#include "run/HudSink.h"

#include <algorithm>
#include <stdexcept>

namespace Orbvale {

namespace {

constexpr float RollingStartDelaySeconds = 0.1f;
constexpr float BrakingFadeInSeconds = 0.1f;
constexpr float BrakingFadeOutSeconds = 0.25f;
// Speeds at which the sounds reach their loudest and highest, in units per second.
constexpr float BrakingFullVolumeSpeed = 500.0f;
constexpr float RollingFullSpeed = 40.0f;
constexpr const char* StayHint = "Stay in target area for 3 seconds!";
constexpr float StayHintSeconds = 3.0f;

}  // namespace

void BallController::Register(Engine::ComponentRegistry& registry) {
    registry.Add<BallController>("BallController")
        .Field("sparkTemplate", &BallController::sparkTemplate)
        .Field("hitSound", &BallController::hitSound)
        .Field("rollingSound", &BallController::rollingSound)
        .Field("brakingSound", &BallController::brakingSound);
}

Engine::Vector3 BallController::GetMovingDirection() const {
    return Engine::Normalized(GetBody().GetVelocity());
}

Engine::Rigidbody& BallController::GetBody() const {
    if (!body) throw std::logic_error("the ball's object has no Rigidbody");
    return *body;
}

void BallController::Awake() {
    body = GetComponent<Engine::Rigidbody>();
}

void BallController::Start() {
    const Engine::Scene& scene = GetScene();
    run = scene.FindObjectOfType<GameRun>();
    hud = scene.FindObjectOfType<HudSink>();
    followBall = scene.FindObjectOfType<FollowBall>();
    GetBody().SetMaxAngularVelocity(MaxAngularVelocityRadiansPerSecond);
}

void BallController::SetIsTouching(bool value) {
    // OnCollisionStay keeps passing true, so the early return stops the rolling sound from being
    // restarted; a changed sound setting gets through once, because the flag is cleared below.
    if (value == isTouching && !AudioControl::SoundChanged) return;
    AudioControl::SoundChanged = false;
    isTouching = value;
    // Cancels a start still waiting out its 0.1 s, which could otherwise play the sound after the
    // pause below.
    StopRoutine(startRolling);
    if (value) {
        airTime = 0.0f;
        startRolling = StartRoutine(StartRollingAfterDelay());
    } else if (rollingSound) {
        rollingSound->Pause();
    }
    isCurrentTouching = value;
}

Engine::Routine BallController::StartRollingAfterDelay() {
    co_await Engine::WaitForSeconds{RollingStartDelaySeconds};
    if (rollingSound) rollingSound->Play();
}

void BallController::SetBraking(bool value) {
    // Repeating the same value must not restart the fade, so only a change goes further.
    if (value == braking) return;
    // Set before the sound check, so sparks still appear for a ball that has no braking sound.
    braking = value;
    if (!brakingSound) return;
    if (value)
        brakingSound->FadeIn(BrakingFadeInSeconds);
    else
        brakingSound->FadeOut(BrakingFadeOutSeconds, true);
}

void BallController::GameOn() {
    GetBody().SetKinematic(false);
    GetBody().SetCollisionDetectionMode(Engine::CollisionDetectionMode::Continuous);
}

void BallController::OnFinish() {
    GetBody().SetCollisionDetectionMode(Engine::CollisionDetectionMode::Discrete);
    GetBody().SetKinematic(true);
    StopSoundEffects();
}

void BallController::AddForce(Engine::Vector3 direction, float speed) {
    GetBody().AddForce(direction * speed, Engine::ForceMode::Force);
}

void BallController::SetGoal() {
    if (!inGoal) inGoal = true;
}

void BallController::UnsetGoal() {
    inGoal = false;
    if (hud) {
        hud->StopGoalTimeMessage();
        hud->StopGoalTimerSound();
    }
    timeInGoal = 0.0f;
    stepsInGoal = 0;
}

void BallController::SetAngleRotation(Engine::Vector3 addedAngleAxes, float addedAngle) {
    if (followBall) followBall->SetAngleRotation(addedAngleAxes, addedAngle);
}

void BallController::UnsetAngleRotation() {
    if (followBall) followBall->UnsetAngleRotation();
}

void BallController::PauseSoundEffects() {
    for (AudioControl* sound : {rollingSound, hitSound, brakingSound})
        if (sound) sound->Pause();
}

void BallController::ResumeSoundEffects() {
    for (AudioControl* sound : {rollingSound, hitSound, brakingSound})
        if (sound) sound->UnPause();
}

void BallController::StopSoundEffects() {
    for (AudioControl* sound : {rollingSound, hitSound, brakingSound})
        if (sound) sound->Stop();
}

void BallController::DisableSoundEffects() {
    for (AudioControl* sound : {rollingSound, hitSound, brakingSound})
        if (sound) sound->Disable();
}

void BallController::FixedUpdate() {
    CheckGround();
    TimeGoalStay();
}

// Short hops keep the rolling sound: the ray runs only after a tenth of a second in the air in
// total, and a ball still above the surface it last touched stays touching.
void BallController::CheckGround() {
    if (isCurrentTouching) return;
    airTime += GetTime().GetFixedDeltaTime();
    if (airTime < secondsOfAirTime || !isTouching) return;
    const auto hit = Engine::Physics::Raycast(
        GetScene(), GetTransform().GetPosition(), -Engine::UpVector, NoiseStopDistanceFromContact,
        Engine::DefaultRaycastLayers, Engine::QueryTriggerInteraction::Ignore);
    // A hit on another collider also ends touching: a ball in the air over a different piece than
    // it last touched counts as having left the ground.
    if (!hit || hit->collider != lastContactPoint.otherCollider) SetIsTouching(false);
}

void BallController::TimeGoalStay() {
    if (!inGoal || GameRun::State != GameState::GameOn) return;
    // The first step of a stay starts the timer; UnsetGoal puts the count back to 0, so a return
    // to the area starts it again.
    if (stepsInGoal == 0 && hud) {
        hud->StartGoalTimer();
        const auto& level = run ? run->GetLevelData() : nullptr;
        if (level && level->LevelNumber <= GameRun::LastTutorialLevel) {
            hud->SetSmallFontMessage(StayHint);
            hud->StartSmallFontAnimation(StayHintSeconds);
        }
    }
    ++stepsInGoal;
    // With a fixed step of 0.02 s, step 100 leaves 1.0 s on display and step 150 gives 3.0 s,
    // which ends the wait.
    timeInGoal = static_cast<float>(stepsInGoal) * GetTime().GetFixedDeltaTime();
    if (hud) {
        hud->SetGoalTimeMessage(GoalTime - timeInGoal);
        hud->PlayGoalTimerSound();
    }
    if (timeInGoal < GoalTime) return;
    if (hud) {
        hud->StopGoalTimerSound();
        hud->PlayGoalSound();
    }
    if (run) run->LevelFinish();
}

void BallController::OnCollisionEnter(const Engine::Collision& collision) {
    const Engine::Vector3 impulse = glm::abs(collision.impulse);
    // The largest axis component decides, not the length: an impulse of (3, 3, 3) is about 5.2
    // long yet makes no sound, since 3 is below 3.5.
    const float largest = std::max({impulse.x, impulse.y, impulse.z});
    if (largest > hitSoundMinThreadhold && hitSound) {
        // An impulse of 9.25 gives (9.25 - 3.5) / 11.5 = 0.5, and 15 or more gives full volume.
        hitSound->SetAudioVolume(std::clamp(
            (largest - hitSoundMinThreadhold) / (hitSoundMaxThreadhold - hitSoundMinThreadhold),
            0.0f, 1.0f));
        hitSound->Play();
    }
    if (!collision.contacts.empty()) lastContactPoint = collision.contacts.front();
}

void BallController::OnCollisionStay(const Engine::Collision& collision) {
    const float speed = glm::length(GetBody().GetVelocity());
    if (braking && !collision.contacts.empty()) {
        SpawnSpark(collision.contacts.front().point, speed);
        if (brakingSound)
            brakingSound->SetAudioVolume(std::clamp(speed / BrakingFullVolumeSpeed, 0.01f, 1.0f));
    }
    if (rollingSound) {
        // At speed 20 pitch and volume are both 0.5; at 60 the pitch reaches its cap of 1.5, while
        // the volume has been full since 40. Below 20 only the pitch keeps falling, down to 0.1 at
        // speed 4.
        rollingSound->SetPitch(std::clamp(speed / RollingFullSpeed, 0.1f, 1.5f));
        rollingSound->SetAudioVolume(std::clamp(speed / RollingFullSpeed, 0.5f, 1.0f));
    }
    SetIsTouching(true);
    // SetIsTouching returns early without setting this flag when a hop was too short to end
    // touching, so the landing has to set it here.
    isCurrentTouching = true;
    if (!collision.contacts.empty()) lastContactPoint = collision.contacts.front();
}

void BallController::OnCollisionExit(const Engine::Collision&) {
    // isTouching stays as it is; CheckGround decides later whether the ball has really left the
    // ground.
    isCurrentTouching = false;
}

void BallController::SpawnSpark(Engine::Vector3 point, float speed) {
    // At the bound no spark is made, and braking adds the next one only after an earlier spark has
    // left the shared count.
    if (!sparkTemplate || *sparksAlive >= MaxSparksAlive) return;
    Engine::GameObject& spark =
        GetScene().Instantiate(sparkTemplate, point, Engine::IdentityRotation);
    if (auto* controller = spark.GetComponent<SparkController>()) {
        controller->SetSize(speed);
        controller->CountIn(sparksAlive);
    }
}

}  // namespace Orbvale
