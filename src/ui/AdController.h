#pragma once

#include "data/LevelItemData.h"
#include "engine/core/Component.h"
#include "ui/AdvertService.h"

#include <chrono>
#include <memory>
#include <string>

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// The advert schedule between level starts. Adverts come only after the first levels, and
// then at most once per interval: a long one up to level 10, and above it a longer one for
// restarting the same level than for moving on to another. Main thread only.
//
// An instance in the "Ad" scene shows the advert through the advertisement service and then
// returns to the level. Its scene file writes {"type": "AdController", "gameId": "4813027"}.
class AdController : public Engine::Component, public IAdvertListener {
public:
    using Clock = std::chrono::system_clock;

    static constexpr int LevelToStartAds = 5;
    static constexpr int AdIntervalUntilLevel10 = 320;  // seconds
    static constexpr int SecondsBetweenAdsSameLevel = 180;
    static constexpr int SecondsBetweenAdsDiffLevel = 120;

    // The last level that got past the level threshold; null at first.
    static inline std::shared_ptr<LevelItemData> LastLevel;
    // When the last advert started; start-up sets it to one minute before start-up.
    static inline Clock::time_point LastAdShown;

    // Whether an advert comes before currentLevel; when it does, the advert scene is loading
    // (it loads the level again afterwards). A null level (a scene the catalogue does not know)
    // gets none.
    static bool ShowAd(const std::shared_ptr<LevelItemData>& currentLevel);

    // The decision of ShowAd at the time now, without loading a scene. Remembers currentLevel
    // as LastLevel when it is past the threshold.
    static bool IsAdDue(const std::shared_ptr<LevelItemData>& currentLevel, Clock::time_point now);
    // No level seen and no advert shown, as at start-up.
    static void ResetSchedule() {
        LastLevel = nullptr;
        LastAdShown = {};
    }

    // The advertisement service's identifier of this game: seven decimal digits.
    std::string gameId;

    static void Register(Engine::ComponentRegistry& registry);

    void Start() override;
    void OnDestroy() override;

    void OnAdvertReady() override;
    void OnAdvertStarted() override;
    void OnAdvertFinished(AdvertResult result) override;
    void OnAdvertFailed(const std::string& message) override;

private:
    void ShowOnce();
    void ReturnToLevel();

    bool adShown = false;
};

}  // namespace Orbvale
