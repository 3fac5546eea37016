#pragma once

#include "ui/LevelItemRow.h"

namespace Orbvale {

// A row of the replay list: its button replays this device's best run of the level.
class LevelItemRowView : public LevelItemRow {
public:
    static void Register(Engine::ComponentRegistry& registry);

    void ViewLevel();
};

}  // namespace Orbvale
