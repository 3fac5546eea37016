/*
 * Checks which folder is chosen for data, that it exists once it has been resolved, and that a
 * failure to create it is reported with its path. The paths lie in a temporary folder, and the
 * environment is set anew for each case.
 */
#include "engine/platform/DataFolder.h"
#include "engine/support/ScopedEnvironment.h"
#include "engine/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace Engine {
namespace {

using Testing::ScopedEnvironment;
using Testing::TemporaryFolder;

TEST(DataFolder, FollowsTheCommandLineThenXdgThenHomeAndCreatesTheFolder) {
    TemporaryFolder scratch;
    const std::string root = scratch.Path().string();
    struct Case {
        const char* name;
        std::string commandLine;
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        std::string expected;
    };
    // The folder in the first row has a parent that does not exist yet, so missing parents have to
    // be created as well.
    const Case cases[] = {
        {"command line wins", root + "/given/deep", root + "/xdg", root + "/home",
         root + "/given/deep"},
        {"XDG data home", "", root + "/xdg", root + "/home", root + "/xdg/orbvale"},
        {"relative XDG data home is ignored", "", "relative/xdg", root + "/home",
         root + "/home/.local/share/orbvale"},
        {"home without XDG", "", std::nullopt, root + "/home", root + "/home/.local/share/orbvale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment environment;
        // Both variables are set in each case, even to no value, so that those of the machine
        // running the test can't decide the result.
        environment.Set("XDG_DATA_HOME", c.xdgDataHome);
        environment.Set("HOME", c.home);

        EXPECT_EQ(ResolveDataFolder(c.commandLine), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
}

TEST(DataFolder, NamesTheFolderThatCannotBeCreated) {
    TemporaryFolder scratch;
    // A plain file stands where a parent folder would be needed. This fails for every user, while
    // missing permissions would not stop root.
    std::ofstream{scratch / "file"} << "not a folder";
    const std::filesystem::path impossible = scratch / "file" / "data";
    try {
        ResolveDataFolder(impossible);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string{error.what()}.find(impossible.string()), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace Engine
