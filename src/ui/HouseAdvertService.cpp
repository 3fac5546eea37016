/*
 * Shows the game's own adverts by placing a prefab in the active scene, and turns each outcome
 * into a report to the listener. Post queues the reports and Deliver hands them over in an input
 * phase, so Initialize and Show return before the listener hears of their result.
 */
#include "ui/HouseAdvertService.h"

#include "engine/core/Runtime.h"
#include "ui/HouseAdvert.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

namespace Orbvale {

namespace {

// Taking characters as unsigned char keeps std::isdigit defined for bytes above 127.
bool IsGameId(const std::string& gameId) {
    return gameId.size() == HouseAdvertService::GameIdLength &&
           std::all_of(gameId.begin(), gameId.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

void HouseAdvertService::Initialize(const std::string& gameId, bool) {
    if (!IsGameId(gameId)) {
        Post([gameId](IAdvertListener& to) {
            to.OnAdvertFailed("the advert game identifier \"" + gameId +
                              "\" is not seven decimal digits");
        });
        return;
    }
    initialized = true;
    Post([](IAdvertListener& to) { to.OnAdvertReady(); });
}

void HouseAdvertService::Show() {
    if (!initialized) {
        Post([](IAdvertListener& to) {
            to.OnAdvertFailed("the advert service is not initialised");
        });
        return;
    }
    Engine::Runtime& runtime = Engine::Runtime::Current();
    try {
        Engine::GameObject& shown =
            runtime.GetActiveScene().Instantiate(runtime.LoadPrefab(AdvertTemplate));
        auto* advert = shown.GetComponent<HouseAdvert>();
        if (!advert) throw std::logic_error(std::string(AdvertTemplate) + " has no HouseAdvert");
        advert->Show(*this);
    } catch (const std::exception& error) {
        // Copies the text, because the exception is gone by the time the report is delivered.
        Post([message = std::string(error.what())](IAdvertListener& to) {
            to.OnAdvertFailed(message);
        });
    }
}

void HouseAdvertService::ReportStarted() {
    Post([](IAdvertListener& to) { to.OnAdvertStarted(); });
}

void HouseAdvertService::ReportFinished() {
    Post([](IAdvertListener& to) { to.OnAdvertFinished(AdvertResult::Completed); });
}

void HouseAdvertService::Post(std::function<void(IAdvertListener&)> report) {
    pending.push_back(std::move(report));
    // Reports posted before the delivery share one subscription and arrive in the order posted.
    if (!nextFrame.IsActive())
        nextFrame = Engine::Runtime::Current().InputPhase.Subscribe([this] { Deliver(); });
}

void HouseAdvertService::Deliver() {
    // Released before the reports run, so that a report which posts another can subscribe again.
    nextFrame.Reset();
    // The queue is emptied first because a listener may post while it is called, as when
    // OnAdvertReady leads to Show; adding to the list being walked could break the loop.
    auto reports = std::move(pending);
    pending.clear();
    for (auto& report : reports) {
        // Checked for each report, since an earlier one may have removed the listener.
        if (!listener) {
            spdlog::warn("advert report dropped: no listener");
            continue;
        }
        report(*listener);
    }
}

}  // namespace Orbvale
