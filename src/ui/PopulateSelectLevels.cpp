/*
 * Lists only the levels that have a leaderboard and unlocks a row once a best time is stored. The
 * refresh looks records up by the row's own scene name, because skipped levels make row positions
 * differ from catalogue positions.
 */
#include "ui/PopulateSelectLevels.h"

#include "data/Levels.h"
#include "ui/LevelSelectItemRow.h"

namespace Orbvale {

void PopulateSelectLevels::Register(Engine::ComponentRegistry& registry) {
    auto type = registry.Add<PopulateSelectLevels>("PopulateSelectLevels");
    AddListFields(type);
}

void PopulateSelectLevels::Populate() {
    for (const auto& level : Levels::Instance().LevelItems()) {
        if (!level->HasLeaderBoard) continue;
        LevelSelectItemRow& row = AddRow<LevelSelectItemRow>(*level);
        row.HasLeaderBoard = true;
        rows.push_back(&row);
    }
    RefreshRecords();
}

void PopulateSelectLevels::RefreshRecords() {
    for (LevelSelectItemRow* row : rows)
        row->SetLocked(!Levels::LoadRecordTime(row->SceneName).has_value());
}

}  // namespace Orbvale
