/*
 * Plays the advert scene with a recording service in place of the usual one and checks the order
 * of reports, the level returned to and what a failure does. The recorder stands between the
 * advert scene and a real HouseAdvertService: calls go inward through it, reports come back out
 * through it, and each is written down before it is passed on.
 */
#include "MenuSceneTest.h"
#include "data/Levels.h"
#include "engine/ui/Image.h"
#include "ui/AdController.h"
#include "ui/HouseAdvert.h"
#include "ui/HouseAdvertService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Orbvale::Testing {
namespace {

using namespace std::chrono_literals;

// Passes everything through to the house adverts and writes down what they report.
class RecordingService : public IAdvertService, public IAdvertListener {
public:
    std::vector<std::string> reports;

    void Initialize(const std::string& gameId, bool testMode) override {
        // The recorder must be the listener before the inner service starts, or reports made
        // during initialisation would be missed.
        inner.SetListener(this);
        inner.Initialize(gameId, testMode);
    }
    bool IsInitialized() const override { return inner.IsInitialized(); }
    void Show() override { inner.Show(); }
    void SetListener(IAdvertListener* value) override {
        listener = value;
        // The inner service keeps reporting to the recorder, and the caller's listener is only
        // stored. Handing value on instead would bypass the record.
        inner.SetListener(this);
    }
    IAdvertListener* GetListener() const override { return listener; }

    void OnAdvertReady() override { Report("ready", &IAdvertListener::OnAdvertReady); }
    void OnAdvertStarted() override { Report("started", &IAdvertListener::OnAdvertStarted); }
    void OnAdvertFinished(AdvertResult result) override {
        reports.push_back("finished");
        if (listener) listener->OnAdvertFinished(result);
    }
    void OnAdvertFailed(const std::string& message) override {
        reports.push_back("failed");
        if (listener) listener->OnAdvertFailed(message);
    }

private:
    void Report(const char* what, void (IAdvertListener::*call)()) {
        reports.push_back(what);
        // The call goes through a member pointer to a virtual method, so the listener's own
        // override runs. Without a listener the report is recorded and goes no further.
        if (listener) (listener->*call)();
    }

    HouseAdvertService inner;
    IAdvertListener* listener = nullptr;
};

class AdvertSceneTest : public MenuSceneTest {
protected:
    AdvertSceneTest() {
        auto made = std::make_unique<RecordingService>();
        // The raw pointer is taken before ownership moves into Install, so tests can read the
        // reports. It is valid only while this service stays installed, which the destructor ends.
        service = made.get();
        IAdvertService::Install(std::move(made));
        WriteControllerScene("Level6");
        AdController::LastLevel = Levels::Instance().GetLevelInfoData("Level6");
        // An hour back is far enough that the first test can tell a freshly set LastAdShown from
        // this one.
        AdController::LastAdShown = AdController::Clock::now() - 1h;
    }
    ~AdvertSceneTest() override { IAdvertService::Install(nullptr); }

    RecordingService* service = nullptr;
};

TEST_F(AdvertSceneTest, HouseAdvertRunsFiveSecondsThenTheLevelReturns) {
    Load("Ad");
    RunSeconds(0.5);
    EXPECT_EQ(service->reports, (std::vector<std::string>{"ready", "started"}));
    EXPECT_NE(runtime.GetActiveScene().FindObjectOfType<HouseAdvert>(), nullptr)
        << "the advert is on screen";
    EXPECT_LT(AdController::Clock::now() - AdController::LastAdShown, 10s)
        << "the advert clock starts with the advert";

    // With the first half second this makes 4.5 s, still inside the five; the next second takes it
    // to 5.5 s, past the end.
    RunSeconds(4.0);
    EXPECT_EQ(ActiveScene(), "Ad") << "an advert runs its five seconds";
    RunSeconds(1.0);
    EXPECT_EQ(service->reports, (std::vector<std::string>{"ready", "started", "finished"}));
    EXPECT_EQ(ActiveScene(), "Level6");

    // The same service is still installed and already initialised, so the second visit reports no
    // "ready".
    service->reports.clear();
    Load("Ad");
    RunSeconds(0.5);
    EXPECT_EQ(service->reports, (std::vector<std::string>{"started"}))
        << "an initialised service shows at once";
}

TEST_F(AdvertSceneTest, TheHouseAdvertShowsALevelThePlayerHasNotFinished) {
    // Every level but Level4 gets a best time, which leaves Level4 as the only one the advert can
    // pick as unfinished.
    for (const auto& level : Levels::Instance().LevelItems())
        if (level->SceneName != "Level4") Levels::SaveRecordTime(level->SceneName, 30.0f);
    Load("Ad");
    RunSeconds(0.5);
    const HouseAdvert* advert = runtime.GetActiveScene().FindObjectOfType<HouseAdvert>();
    // This has to stop the test, since the next line dereferences both pointers.
    ASSERT_TRUE(advert && advert->levelPicture);
    EXPECT_EQ(advert->levelPicture->sprite, "Level4");
}

TEST_F(AdvertSceneTest, AFailingServiceSendsThePlayerBackOnce) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(content / "scenes" / "BadAd.json")
        << R"({"objects": [{"name": "Advert", "components": [{"type": "AdController", "gameId": "12ab"}]}]})";
    Load("BadAd");
    RunSeconds(0.2);
    // Exactly one entry means that the failure was neither repeated nor preceded by "ready" or
    // "started".
    EXPECT_EQ(service->reports, (std::vector<std::string>{"failed"}));
    EXPECT_EQ(ActiveScene(), "Level6");
    EXPECT_FALSE(AdController::IsAdDue(AdController::LastLevel, AdController::Clock::now()))
        << "the failure counts as an advert, so the level does not bounce straight back";
}

}  // namespace
}  // namespace Orbvale::Testing
