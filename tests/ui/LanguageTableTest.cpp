/*
 * Checks how a language resource is parsed: one entry per line, key and text parted by a bar. Each
 * test writes its text to a temporary folder, reads it back through the engine's content access
 * and then looks up keys. Errors are kept beside the table, so a test can check both the message
 * and what was read before it.
 */
#include "engine/core/Content.h"
#include "engine/support/TemporaryFolder.h"
#include "ui/LanguageTable.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace Orbvale {
namespace {

using ::testing::HasSubstr;

// A table read from a German resource with the given text.
struct ReadTable {
    explicit ReadTable(std::string_view text) {
        std::filesystem::create_directories(folder / "Text" / "Language");
        // Binary mode keeps "\r\n" as written on every platform. The temporary stream closes at
        // the end of the statement, before the table is read.
        std::ofstream(folder / "Text" / "Language" / "German", std::ios::binary) << text;
        try {
            table.Read(Engine::Content(folder.Path()), "German");
        } catch (const std::runtime_error& failure) {
            // Catching the error here leaves the table usable, so the entries read before the
            // fault can still be looked up.
            error = failure.what();
        }
    }

    Engine::Testing::TemporaryFolder folder;
    LanguageTable table;
    std::string error;
};

TEST(LanguageTable, TextsHaveTheirLineBreaksAndExtraColumnsAreIgnored) {
    // Each ^ becomes a line break and the third column is dropped. The space before the bar in the
    // last line stays part of the key, while the two leading spaces go.
    const ReadTable read("GO!|LOS!\r\nTilt Instructions|Neige das^Telefon^|notes\n  Goal! |Ziel!");
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.table.Find("GO!"), "LOS!");
    EXPECT_EQ(read.table.Find("Tilt Instructions"), "Neige das\nTelefon\n");
    EXPECT_EQ(read.table.Find("Goal! "), "Ziel!") << "only the line is trimmed";
    EXPECT_FALSE(read.table.Find("Hold"));
}

TEST(LanguageTable, AFaultStopsReadingAndKeepsTheEntriesBeforeIt) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"a line without a bar", "Kept|ja\nno bar here\nLost|nein", "line 2: no \"|\""},
        {"a line break at the end", "Kept|ja\n", "line 2: no \"|\""},
        {"a repeated key", "Kept|ja\nKept|doppelt\nLost|nein", "line 2: the key \"Kept\""},
    };
    for (const Case& c : cases) {
        const ReadTable read(c.text);
        EXPECT_THAT(read.error, HasSubstr("Text/Language/German")) << c.what;
        EXPECT_THAT(read.error, HasSubstr(c.message)) << c.what;
        EXPECT_EQ(read.table.Find("Kept"), "ja") << c.what;
        EXPECT_FALSE(read.table.Find("Lost")) << c.what;
    }
}

TEST(LanguageTable, ALanguageWithoutAResourceIsAnError) {
    const Engine::Testing::TemporaryFolder folder;
    LanguageTable table;
    EXPECT_THROW(table.Read(Engine::Content(folder.Path()), "Klingon"), std::runtime_error);
    EXPECT_FALSE(table.Find("GO!"));
}

}  // namespace
}  // namespace Orbvale
