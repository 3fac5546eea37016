#pragma once

#include "ui/PopulateLevels.h"

#include <vector>

namespace Orbvale {

class LevelSelectItemRow;

// The list of the levels with a leaderboard, each open once it has been finished on this device.
class PopulateSelectLevels : public PopulateLevels {
public:
    static void Register(Engine::ComponentRegistry& registry);

    // Locks exactly the rows whose level has no stored best time.
    void RefreshRecords();

    const std::vector<LevelSelectItemRow*>& GetRows() const { return rows; }

protected:
    void Populate() override;

private:
    std::vector<LevelSelectItemRow*> rows;
};

}  // namespace Orbvale
