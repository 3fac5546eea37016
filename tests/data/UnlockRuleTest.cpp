/*
 * Checks which levels are locked, given which of them have a best time. Patterns of letters stand
 * for both input and answer: LevelsFrom turns the input into level objects, LocksOf passes them to
 * the rule and writes the result back as letters, and one table compares the two.
 */
#include "data/UnlockRule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orbvale {
namespace {

// "RRU": two levels with a best time, then one without.
std::vector<std::shared_ptr<LevelItemData>> LevelsFrom(const std::string& pattern) {
    std::vector<std::shared_ptr<LevelItemData>> levels;
    for (char kind : pattern) {
        const int number = static_cast<int>(levels.size()) + 1;
        levels.push_back(std::make_shared<LevelItemData>(
            number, "Name", "Level" + std::to_string(number), std::nullopt, "Track", 0.0f, true,
            kind == 'R' ? std::optional<float>(30.0f) : std::nullopt));
    }
    return levels;
}

// "o" for an open level, "L" for a locked one.
std::string LocksOf(const std::string& pattern) {
    std::string locks;
    for (bool locked : UnlockRule::LockedLevels(LevelsFrom(pattern))) locks += locked ? 'L' : 'o';
    return locks;
}

TEST(UnlockRule, LocksFromTheFifthLevelWithoutABestTime) {
    struct Case {
        const char* levels;
        const char* locks;
    };
    // The fifth level without a best time is locked together with whatever follows it: in
    // "URURURURUR" that is level 9, so level 10 is locked too although it has a time.
    const Case cases[] = {
        {"", ""},
        {"UUUU", "oooo"},
        {"UUUUU", "ooooL"},
        {"RRUUUUUU", "ooooooLL"},
        {"UUUUUR", "ooooLL"},
        {"URURURURUR", "ooooooooLL"},
        {"RRRRRRRR", "oooooooo"},
        {"UUUURRRRU", "ooooooooL"},
    };
    for (const Case& c : cases) EXPECT_EQ(LocksOf(c.levels), c.locks) << c.levels;
}

}  // namespace
}  // namespace Orbvale
