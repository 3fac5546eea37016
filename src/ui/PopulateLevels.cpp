#include "ui/PopulateLevels.h"

#include "engine/core/GameObject.h"
#include "ui/LevelItemRow.h"

#include <stdexcept>

namespace Orbvale {

void PopulateLevels::Fill(LevelItemRow& row, const LevelItemData& level) const {
    // Named by its level ("Row Level3"), so that a scripted tap can pick one row of the list.
    Engine::GameObject& object = row.GetGameObject();
    object.SetName(object.GetName() + " " + level.SceneName);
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
