#include "ui/PopulateLevels.h"

#include "ui/LevelItemRow.h"

#include <stdexcept>

namespace Orbvale {

void PopulateLevels::Fill(LevelItemRow& row, const LevelItemData& level) const {
    row.SetLevelNumber(level.LevelNumber);
    row.SetLevelName(level.LevelName);
    row.SceneName = level.SceneName;
    row.NextSceneName = level.NextSceneName;
    row.SetCurrentRecord(level.RecordTime);
    row.SetLevelSprite(levelSpriteAtlas, level.SceneName);
}

void PopulateLevels::ThrowWrongTemplate() const {
    throw std::logic_error(GetTypeName() + ": the row template \"" + levelTemplate.GetPath() +
                           "\" has no row of the list's kind");
}

}  // namespace Orbvale
