/*
 * Creates one row per catalogue level once, then fills in times and locks through RefreshRecords,
 * which later calls reuse to update the same rows in place.
 */
#include "ui/PopulatePlayLevels.h"

#include "data/Levels.h"
#include "data/UnlockRule.h"
#include "ui/LevelItemRowPlay.h"

namespace Orbvale {

static_assert(PopulatePlayLevels::MaxLockedLevels == UnlockRule::MaxLockedLevels);

void PopulatePlayLevels::Register(Engine::ComponentRegistry& registry) {
    auto type = registry.Add<PopulatePlayLevels>("PopulatePlayLevels");
    AddListFields(type);
}

void PopulatePlayLevels::Populate() {
    for (const auto& level : Levels::Instance().LevelItems()) {
        LevelItemRowPlay& row = AddRow<LevelItemRowPlay>(*level);
        row.HasLeaderBoard = level->HasLeaderBoard;
        rows.push_back(&row);
    }
    RefreshRecords();
}

void PopulatePlayLevels::RefreshRecords() {
    const auto& levels = Levels::Instance().LevelItems();
    for (std::size_t i = 0; i < rows.size() && i < levels.size(); ++i) {
        levels[i]->RecordTime = Levels::LoadRecordTime(levels[i]->SceneName);
        rows[i]->SetCurrentRecord(levels[i]->RecordTime);
    }
    // The rule gets the levels only after the loop above has reloaded their times, so it never
    // sees records older than the ones the rows show.
    const std::vector<bool> locked = UnlockRule::LockedLevels(levels);
    for (std::size_t i = 0; i < rows.size() && i < locked.size(); ++i)
        rows[i]->SetLocked(locked[i]);
}

}  // namespace Orbvale
