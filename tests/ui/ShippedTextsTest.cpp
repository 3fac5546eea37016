/*
 * Checks the shipped language tables against the keys that the code asks for by name and the level
 * names in the shipped catalogue. The fixed keys are listed by hand, so a new lookup in the code
 * needs its key added here, while month keys and level names are derived.
 */
#include "data/Levels.h"
#include "data/Utils.h"
#include "engine/core/Content.h"
#include "ui/LanguageTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orbvale {
namespace {

// Every key the game's code looks up, and the level names of the shipped catalogue.
std::vector<std::string> KeysTheGameUses(const Engine::Content& content) {
    std::vector<std::string> keys = {"GO!",
                                     "Goal!",
                                     "Hold",
                                     "Tilt Instructions",
                                     "To Brake",
                                     "Replay not available",
                                     "All Time",
                                     "Current Month",
                                     "Email Not Valid",
                                     "Email Not Plain",
                                     "User Name Not Valid",
                                     "Request Refused",
                                     "No Connection",
                                     "Save Failed"};
    // Gives "Month 1" to "Month 12", without a leading zero.
    for (int month = 1; month <= 12; ++month) keys.push_back("Month " + std::to_string(month));
    // The second column holds the level's name; at() throws on a row too short to have one.
    for (const auto& columns : Utils::LoadTextFile(content, Levels::ResourcePath).items)
        keys.push_back(columns.at(1));
    return keys;
}

// "Unknown" is what a device without a locale reports; it gets the English texts.
TEST(ShippedTexts, EveryLanguageReadsWholeAndHasEveryKeyTheGameUses) {
    const Engine::Content content(Engine::Content::Locate(std::nullopt));
    for (const char* language : {"English", "German", "Unknown"}) {
        LanguageTable table;
        // Stops at a table that cannot be read, since each lookup after it would fail too.
        ASSERT_NO_THROW(table.Read(content, language)) << language;
        for (const std::string& key : KeysTheGameUses(content))
            EXPECT_TRUE(table.Find(key)) << language << " lacks \"" << key << "\"";
    }
}

}  // namespace
}  // namespace Orbvale
