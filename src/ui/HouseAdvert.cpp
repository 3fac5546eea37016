/*
 * Fills an advert with a level, then runs a countdown beside a routine that reports to the
 * service. Update writes the remaining seconds until the routine clears the showing flag. The
 * place in the catalogue is static, so it carries over from one advert object to the next.
 */
#include "ui/HouseAdvert.h"

#include "data/Levels.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/HouseAdvertService.h"
#include "ui/Localization.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Orbvale {

void HouseAdvert::Register(Engine::ComponentRegistry& registry) {
    registry.Add<HouseAdvert>("HouseAdvert")
        .Field("levelName", &HouseAdvert::levelName)
        .Field("levelPicture", &HouseAdvert::levelPicture)
        .Field("secondsLeft", &HouseAdvert::secondsLeft)
        .Field("levelSpriteAtlas", &HouseAdvert::levelSpriteAtlas);
}

void HouseAdvert::Show(HouseAdvertService& service) {
    // With an empty catalogue the name and picture stay as they are, but the advert still runs and
    // reports.
    if (const std::optional<std::size_t> index = NextLevelToShow()) {
        ShowLevel(*index);
        // May equal the number of levels; NextLevelToShow wraps it round.
        nextLevel = *index + 1;
    }
    shownSince = GetTime().GetTime();
    showing = true;
    StartRoutine(Run(service));
}

// From where the last advert left off, the first level the player has not finished: a level
// already behind them tells them nothing new. Once every level is finished, all take turns.
std::optional<std::size_t> HouseAdvert::NextLevelToShow() {
    const auto& levels = Levels::Instance().LevelItems();
    if (levels.empty()) return std::nullopt;
    for (std::size_t step = 0; step < levels.size(); ++step) {
        // With 5 levels and nextLevel at 3, the order tried is 3, 4, 0, 1, 2.
        const std::size_t index = (nextLevel + step) % levels.size();
        if (!Levels::LoadRecordTime(levels[index]->SceneName)) return index;
    }
    return nextLevel % levels.size();
}

void HouseAdvert::ShowLevel(std::size_t index) {
    const LevelItemData& level = *Levels::Instance().LevelItems()[index];
    if (levelName) levelName->text = Localization::GetText(level.LevelName);
    if (levelPicture) {
        levelPicture->atlas = levelSpriteAtlas;
        levelPicture->sprite = level.SceneName;
    }
}

// Holds the service by reference across the wait, so the service must outlive the routine.
Engine::Routine HouseAdvert::Run(HouseAdvertService& service) {
    service.ReportStarted();
    co_await Engine::WaitForSeconds{HouseAdvertService::DisplaySeconds};
    showing = false;
    service.ReportFinished();
}

void HouseAdvert::Update() {
    if (!showing || !secondsLeft) return;
    const float left = HouseAdvertService::DisplaySeconds - (GetTime().GetTime() - shownSince);
    // Rounds up, so 4.2 seconds left reads 5 and 0 appears only when the time is over; a late
    // frame cannot show a negative number.
    secondsLeft->text = std::to_string(static_cast<int>(std::ceil(std::max(left, 0.0f))));
}

}  // namespace Orbvale
