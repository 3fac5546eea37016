#include "ui/AdController.h"

#include "engine/core/Runtime.h"

namespace Orbvale {

namespace {

constexpr int LastLevelOfLongInterval = 10;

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
    Engine::Runtime::Current().LoadScene(AdSceneName);
    return true;
}

bool AdController::IsAdDue(const std::shared_ptr<LevelItemData>& currentLevel,
                           Clock::time_point now) {
    if (!currentLevel || currentLevel->LevelNumber <= LevelToStartAds) return false;
    const double elapsedSeconds = std::chrono::duration<double>(now - LastAdShown).count();
    const int intervalSeconds = IntervalSeconds(*currentLevel, LastLevel);
    LastLevel = currentLevel;
    return elapsedSeconds > intervalSeconds;
}

}  // namespace Orbvale
