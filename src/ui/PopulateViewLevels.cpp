/*
 * Adds a row for each level whose RecordTime is set in the catalogue at the moment the list is
 * filled; the store itself is not read here.
 */
#include "ui/PopulateViewLevels.h"

#include "data/Levels.h"
#include "ui/LevelItemRowView.h"

namespace Orbvale {

void PopulateViewLevels::Register(Engine::ComponentRegistry& registry) {
    auto type = registry.Add<PopulateViewLevels>("PopulateViewLevels");
    AddListFields(type);
}

void PopulateViewLevels::Populate() {
    for (const auto& level : Levels::Instance().LevelItems())
        if (level->RecordTime) AddRow<LevelItemRowView>(*level);
}

}  // namespace Orbvale
