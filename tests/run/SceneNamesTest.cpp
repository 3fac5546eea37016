#include "run/SceneNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Orbvale {
namespace {

std::filesystem::path SceneFile(std::string_view name) {
    const char* content = std::getenv("ORBVALE_CONTENT_DIR");
    return std::filesystem::path(content ? content : "content") / "scenes" /
           (std::string(name) + ".json");
}

// A button that loads a scene without a file would end the game on a load error.
TEST(SceneNamesTest, EverySceneTheCodeLoadsHasItsFile) {
    for (std::string_view name : SceneNames::Loaded) {
        EXPECT_TRUE(std::filesystem::is_regular_file(SceneFile(name))) << SceneFile(name);
    }
}

}  // namespace
}  // namespace Orbvale
