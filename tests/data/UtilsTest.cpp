/*
 * Checks the helpers for loading text, finding a direction and reversing a string against small
 * inputs with known results. The loading cases put one text resource into a content object and
 * read it back by its path, or ask for another path to get the error.
 */
#include "DataTestSupport.h"
#include "data/Utils.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Orbvale::Testing {
namespace {

using ::testing::ElementsAre;

TEST(Utils, ATextFileKeepsEveryPieceAndSplitsTrimmedLinesAtBars) {
    const ContentWithText content("Text/table", "a|b||c\r\n  x | y \n\nlast");
    const Utils::TextFile file = Utils::LoadTextFile(content.Get(), "Text/table");
    EXPECT_THAT(file.lines, ElementsAre("a|b||c\r", "  x | y ", "", "last"));
    ASSERT_EQ(file.items.size(), 4u);
    // The whole line is trimmed before the split, not its pieces: "  x | y " becomes "x | y" and
    // then "x " and " y".
    EXPECT_THAT(file.items[0], ElementsAre("a", "b", "", "c"));
    EXPECT_THAT(file.items[1], ElementsAre("x ", " y"));
    EXPECT_THAT(file.items[2], ElementsAre(""));
    EXPECT_THAT(file.items[3], ElementsAre("last"));
}

TEST(Utils, AMissingTextResourceIsAnErrorNamingIt) {
    const ContentWithText content("Text/other", "x");
    EXPECT_THROW(
        {
            try {
                Utils::LoadTextFile(content.Get(), "Text/levels");
            } catch (const std::runtime_error& error) {
                EXPECT_THAT(error.what(), ::testing::HasSubstr("\"Text/levels\""));
                // Thrown again so that the outer EXPECT_THROW sees it; swallowed here, it would
                // count as no exception.
                throw;
            }
        },
        std::runtime_error);
}

TEST(Utils, DirectionIsAUnitVectorOrZeroForCoincidentPoints) {
    // The difference is (3, 4, 0) with length 5, hence 0.6 and 0.8.
    const Engine::Vector3 direction = Utils::GetDirection({1, 2, 3}, {4, 6, 3});
    EXPECT_FLOAT_EQ(direction.x, 0.6f);
    EXPECT_FLOAT_EQ(direction.y, 0.8f);
    EXPECT_FLOAT_EQ(direction.z, 0.0f);
    EXPECT_EQ(Utils::GetDirection({1, 2, 3}, {1, 2, 3.000001f}), Engine::ZeroVector);
}

TEST(Utils, ReverseKeepsMultiByteCharactersWhole) {
    EXPECT_EQ(Utils::Reverse(""), "");
    EXPECT_EQ(Utils::Reverse("0123456789abcdef"), "fedcba9876543210");
    EXPECT_EQ(Utils::Reverse("Röhre €"), "€ erhöR");
}

}  // namespace
}  // namespace Orbvale::Testing
