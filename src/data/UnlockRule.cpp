/*
 * Counts levels without a record in list order; the count never falls, so every level after a
 * locked one is locked too.
 */
#include "data/UnlockRule.h"

namespace Orbvale {

std::vector<bool> UnlockRule::LockedLevels(
    const std::vector<std::shared_ptr<LevelItemData>>& levels) {
    std::vector<bool> locked;
    locked.reserve(levels.size());
    int levelsWithoutRecord = 0;
    for (const auto& level : levels) {
        if (!level->RecordTime) ++levelsWithoutRecord;
        locked.push_back(levelsWithoutRecord >= MaxLockedLevels);
    }
    return locked;
}

}  // namespace Orbvale
