/*
 * Checks two rules the handlers rest on: which year and month name a list and what key it gets,
 * and which lines of the levels file make a board. Both are tested on plain values and a small
 * file, without a service.
 */
#include "engine/support/TemporaryFolder.h"
#include "service/handlers/BoardCatalogue.h"
#include "service/handlers/ListPeriod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

using namespace Orbvale::Service::Handlers;
using Com::Quarnel::PackrelToolbox::Serialization::DateTime;
using Com::Quarnel::PackrelToolbox::Serialization::DateTimeKind;

TEST(ListPeriod, MonthsAreKeyedByYearAndMonth) {
    // The key is year * 100 + month, so 2023 and 12 give 202312.
    EXPECT_EQ(ListPeriod::Requested(2023, 12)->Key(), 202312);
    EXPECT_EQ(ListPeriod::MonthOf(DateTime(2024, 1, 31, 23, 59, 59, 999)),
              *ListPeriod::Requested(2024, 1));
    EXPECT_EQ(ListPeriod::Requested(0, 0)->Key(), Orbvale::Service::Storage::AllTimeList);
    // Zero stands for all time only when year and month are both zero; one zero alone is refused
    // like a month of 13.
    for (const auto& [year, month] : {std::pair{2024, 0}, {0, 5}, {2024, 13}, {-1, 1}}) {
        EXPECT_FALSE(ListPeriod::Requested(static_cast<std::int16_t>(year),
                                           static_cast<std::uint8_t>(month)));
    }
}

TEST(BoardCatalogue, NamesTheLeaderboardLevelsAndRejectsBrokenLines) {
    Engine::Testing::TemporaryFolder directory;
    const auto file = directory.Path() / "levels";
    // The sixth field decides whether a level has a board. The lines also show that a carriage
    // return, a seventh field and an empty line do no harm.
    std::ofstream(file) << "1|One|Level1|Track|0.5|1\r\n2|Two|Level2|Track|0|0\n"
                           "3|Three|Level3|Track|0|1|extra\n\n";
    const BoardCatalogue boards = BoardCatalogue::Load(file);
    EXPECT_TRUE(boards.Contains("Level1"));
    EXPECT_FALSE(boards.Contains("Level2"));
    EXPECT_TRUE(boards.Contains("Level3"));
    EXPECT_EQ(boards.Count(), 2u);

    // One line has too few fields, the other a last field that is neither 0 nor 1. Either makes
    // the whole load fail.
    for (const char* broken : {"1|One|Level1|Track|0\n", "1|One|Level1|Track|0|yes\n"}) {
        std::ofstream(file) << broken;
        EXPECT_THROW(BoardCatalogue::Load(file), std::runtime_error) << broken;
    }
    EXPECT_THROW(BoardCatalogue::Load(directory.Path() / "missing"), std::runtime_error);
}

}  // namespace
