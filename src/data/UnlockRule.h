#pragma once

#include "data/LevelItemData.h"

#include <memory>
#include <vector>

namespace Orbvale {

// Which levels the play list opens: counting the levels without a best time in list order, the
// current one included, a level is locked from the count MaxLockedLevels on. So the first four
// unfinished levels are open, and so is every finished level before the fifth unfinished one.
class UnlockRule {
public:
    static constexpr int MaxLockedLevels = 5;

    // For each level, in the same order, whether it is locked.
    static std::vector<bool> LockedLevels(
        const std::vector<std::shared_ptr<LevelItemData>>& levels);
};

}  // namespace Orbvale
