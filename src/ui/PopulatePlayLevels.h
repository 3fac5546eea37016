#pragma once

#include "ui/PopulateLevels.h"

#include <vector>

namespace Orbvale {

class LevelItemRowPlay;

// The list of every level to play, with its best time, locked by the unlock rule.
class PopulatePlayLevels : public PopulateLevels {
public:
    static constexpr int MaxLockedLevels = 5;

    static void Register(Engine::ComponentRegistry& registry);

    // Reads every level's best time from the store again, into the catalogue and the rows, and
    // locks the rows anew; the pause menu runs it each time it opens.
    void RefreshRecords();

    const std::vector<LevelItemRowPlay*>& GetRows() const { return rows; }

protected:
    void Populate() override;

private:
    // In catalogue order, so row i shows catalogue level i.
    std::vector<LevelItemRowPlay*> rows;
};

}  // namespace Orbvale
