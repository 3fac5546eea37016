#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Engine {
namespace {

constexpr const char* ApplicationFolderName = "orbvale";

// The XDG base directory rules ignore relative paths in these variables.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return {};
    std::filesystem::path path{value};
    return path.is_absolute() ? path : std::filesystem::path{};
}

std::filesystem::path HomeFolder() {
    if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty()) return home;
    // Services started without a login shell may have no HOME; the password database still knows.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        std::filesystem::path home{entry->pw_dir};
        if (home.is_absolute()) return home;
    }
    return {};
}

std::filesystem::path ChooseDataFolder(const std::filesystem::path& commandLineFolder) {
    // Made absolute now, so that a later change of the working folder cannot move it.
    if (!commandLineFolder.empty()) return std::filesystem::absolute(commandLineFolder);
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME"); !dataHome.empty()) {
        return dataHome / ApplicationFolderName;
    }
    if (auto home = HomeFolder(); !home.empty()) {
        return home / ".local" / "share" / ApplicationFolderName;
    }
    throw std::runtime_error(
        "Cannot find a data folder: neither --data-dir, XDG_DATA_HOME nor a home folder is set");
}

}  // namespace

std::filesystem::path ResolveDataFolder(const std::filesystem::path& commandLineFolder) {
    std::filesystem::path folder = ChooseDataFolder(commandLineFolder);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        throw std::runtime_error("Cannot create the data folder " + folder.string() + ": " +
                                 (error ? error.message() : std::string{"not a folder"}));
    }
    return folder;
}

}  // namespace Engine
