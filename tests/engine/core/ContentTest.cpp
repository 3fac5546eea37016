/*
 * Checks how content is read and where its folder is found. Reading takes paths relative to the
 * folder; locating tries the command line, then the environment, then a fallback.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Engine::Testing {
namespace {

TEST(ContentTest, TextResourcesAreReadByPathInsideTheContentFolderOnly) {
    const Content content(TestContentDir());
    EXPECT_EQ(content.LoadText("Text/levels"), "Level1|First steps\nLevel2|Second\n");
    // A path that is merely missing gives nullopt, while one leading out of the folder throws.
    EXPECT_EQ(content.LoadText("Text/missing"), std::nullopt);
    EXPECT_THROW(content.LoadText("../CMakeLists.txt"), std::invalid_argument);
    EXPECT_THROW(content.LoadText("/etc/passwd"), std::invalid_argument);
}

TEST(ContentTest, TheCommandLineWinsOverTheEnvironment) {
    const char* saved = std::getenv("ORBVALE_CONTENT_DIR");
    // Copied because the setenv call below may invalidate the pointer from getenv; the last line
    // needs the text to put the variable back.
    const std::string previous = saved ? saved : "";
    ::setenv("ORBVALE_CONTENT_DIR", "/from/environment", 1);
    EXPECT_EQ(Content::Locate(std::filesystem::path("/from/command/line")), "/from/command/line");
    EXPECT_EQ(Content::Locate(std::nullopt), "/from/environment");
    ::unsetenv("ORBVALE_CONTENT_DIR");
    EXPECT_TRUE(std::filesystem::is_directory(Content::Locate(std::nullopt) / "scenes"))
        << "without either, the content folder of the checkout";
    if (saved) ::setenv("ORBVALE_CONTENT_DIR", previous.c_str(), 1);
}

}  // namespace
}  // namespace Engine::Testing
