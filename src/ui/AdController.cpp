/*
 * Decides before a level start whether an advert is due and, in the advert scene, shows one and
 * goes back. The two halves share the static LastLevel and LastAdShown, which outlive the scene
 * change: the check stores the level, the service's reports stamp the time, and the return reads
 * the level.
 */
#include "ui/AdController.h"

#include "engine/core/Runtime.h"
#include "run/SceneNames.h"

#include <spdlog/spdlog.h>

namespace Orbvale {

namespace {

constexpr int LastLevelOfLongInterval = 10;

// Level 10 waits 320 seconds; level 11 waits 180 after level 11 itself and 120 after level 10.
int IntervalSeconds(const LevelItemData& currentLevel,
                    const std::shared_ptr<LevelItemData>& lastLevel) {
    if (currentLevel.LevelNumber <= LastLevelOfLongInterval)
        return AdController::AdIntervalUntilLevel10;
    if (lastLevel && lastLevel->LevelNumber == currentLevel.LevelNumber)
        return AdController::SecondsBetweenAdsSameLevel;
    return AdController::SecondsBetweenAdsDiffLevel;
}

}  // namespace

bool AdController::ShowAd(const std::shared_ptr<LevelItemData>& currentLevel) {
    if (!IsAdDue(currentLevel, Clock::now())) return false;
    Engine::Runtime::Current().LoadScene(SceneNames::Ad);
    return true;
}

bool AdController::IsAdDue(const std::shared_ptr<LevelItemData>& currentLevel,
                           Clock::time_point now) {
    if (!currentLevel || currentLevel->LevelNumber <= LevelToStartAds) return false;
    const double elapsedSeconds = std::chrono::duration<double>(now - LastAdShown).count();
    // Must come before LastLevel is overwritten, or each level would be compared with itself and
    // get the same-level interval.
    const int intervalSeconds = IntervalSeconds(*currentLevel, LastLevel);
    LastLevel = currentLevel;
    return elapsedSeconds > intervalSeconds;
}

void AdController::Register(Engine::ComponentRegistry& registry) {
    registry.Add<AdController>("AdController").Field("gameId", &AdController::gameId);
}

void AdController::Start() {
    IAdvertService& service = IAdvertService::Instance();
    service.SetListener(this);
    // An initialised service is not initialised again, so no ready report is awaited and the
    // advert starts here.
    if (!service.IsInitialized())
        service.Initialize(gameId, false);
    else
        ShowOnce();
}

void AdController::OnDestroy() {
    IAdvertService& service = IAdvertService::Instance();
    // Withdraws only its own registration, leaving alone a listener that has since taken its
    // place.
    if (service.GetListener() == this) service.SetListener(nullptr);
}

void AdController::OnAdvertReady() {
    // Keeps a repeated ready report from showing a second advert.
    if (!adShown) ShowOnce();
}

void AdController::OnAdvertStarted() {
    LastAdShown = Clock::now();
}

void AdController::OnAdvertFinished(AdvertResult) {
    ReturnToLevel();
}

// A failed advert counts as shown: otherwise the level would send the player straight back
// here, and on, for as long as the service keeps failing.
void AdController::OnAdvertFailed(const std::string& message) {
    spdlog::warn("advert failed: {}", message);
    LastAdShown = Clock::now();
    ReturnToLevel();
}

void AdController::ShowOnce() {
    adShown = true;
    IAdvertService::Instance().Show();
}

void AdController::ReturnToLevel() {
    // Opened without a level before it, the advert scene goes to the main menu.
    GetRuntime().LoadScene(LastLevel ? LastLevel->SceneName : std::string(SceneNames::Main));
}

}  // namespace Orbvale
