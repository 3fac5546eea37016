#include "run/SceneNames.h"

#include <gtest/gtest.h>

#include <algorithm>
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

bool NotYetShipped(std::string_view name) {
    return std::ranges::find(SceneNames::NotYetShipped, name) != SceneNames::NotYetShipped.end();
}

// A button that loads a scene without a file would end the game on a load error.
TEST(SceneNamesTest, EverySceneTheCodeLoadsHasItsFile) {
    for (std::string_view name : SceneNames::Loaded) {
        if (NotYetShipped(name)) continue;
        EXPECT_TRUE(std::filesystem::is_regular_file(SceneFile(name))) << SceneFile(name);
    }
}

// The list of scenes still to come shrinks as they arrive: a shipped scene leaves it.
TEST(SceneNamesTest, ScenesNotYetShippedHaveNoFile) {
    for (std::string_view name : SceneNames::NotYetShipped) {
        EXPECT_FALSE(std::filesystem::exists(SceneFile(name))) << SceneFile(name);
        EXPECT_NE(std::ranges::find(SceneNames::Loaded, name), SceneNames::Loaded.end()) << name;
    }
}

}  // namespace
}  // namespace Orbvale
