#pragma once

#include "engine/core/Event.h"
#include "ui/AdvertService.h"

#include <functional>
#include <string>
#include <vector>

namespace Orbvale {

// The advertisement service of builds without a platform one: its adverts are the game's own
// levels, each shown full screen for DisplaySeconds. Like a platform service it answers on a
// later frame, never inside the call that caused the answer.
class HouseAdvertService : public IAdvertService {
public:
    static constexpr float DisplaySeconds = 5.0f;
    // The template that shows one advert, instantiated into the active scene.
    static constexpr const char* AdvertTemplate = "Ui/HouseAdvert";
    // Digits of a valid game identifier.
    static constexpr std::size_t GameIdLength = 7;

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized; }
    void Show() override;
    void SetListener(IAdvertListener* value) override { listener = value; }
    IAdvertListener* GetListener() const override { return listener; }

    // The advert on screen reports through these.
    void ReportStarted();
    void ReportFinished();

private:
    // Delivers the report at the start of the next frame, to the listener of that moment.
    void Post(std::function<void(IAdvertListener&)> report);
    void Deliver();

    IAdvertListener* listener = nullptr;
    bool initialized = false;
    std::vector<std::function<void(IAdvertListener&)>> pending;
    Engine::Subscription nextFrame;
};

}  // namespace Orbvale
