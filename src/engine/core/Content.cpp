/*
 * Finds the content folder and reads files below it. Locate chooses a root, and Resolve checks a
 * relative path and joins it to that root. Both read functions go through Resolve, so a malformed
 * path throws, while a file that cannot be opened gives an empty optional.
 */
#include "engine/core/Content.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace Engine {

namespace {

std::optional<std::filesystem::path> ExecutableFolder() {
    std::error_code error;
    // On Linux this link names the running binary, so the search does not depend on the working
    // directory.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return executable.parent_path();
}

bool IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

Content::Content(std::filesystem::path root) : root(std::move(root)) {}

std::filesystem::path Content::Locate(const std::optional<std::filesystem::path>& commandLine) {
    if (commandLine) return *commandLine;
    // A variable that is set but empty counts as unset. Like the command-line path, its value is
    // returned without checking that the folder exists.
    if (const char* fromEnvironment = std::getenv("ORBVALE_CONTENT_DIR");
        fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    if (const auto folder = ExecutableFolder()) {
        // An installed game (PREFIX/bin/orbvale) keeps its content in PREFIX/share/orbvale,
        // looked at first so that no stray content/ folder near the prefix can win; a build
        // folder's bin/orbvale finds the checkout's content/ two levels up.
        for (const auto& candidate :
             {*folder / ".." / "share" / "orbvale", *folder / "content", *folder / ".." / "content",
              *folder / ".." / ".." / "content"})
            if (IsFolder(candidate)) return candidate.lexically_normal();
    }
    return ORBVALE_SOURCE_CONTENT_DIR;
}

std::filesystem::path Content::Resolve(std::string_view relativePath) const {
    const std::filesystem::path relative(relativePath);
    // Joining with an absolute right-hand path would discard the root, hence the refusal.
    if (relativePath.empty() || relative.is_absolute() || relative.has_root_name())
        throw std::invalid_argument("not a content path: \"" + std::string(relativePath) + "\"");
    // Whole parts are compared: "a..b" passes, "Text/../x" does not.
    for (const auto& part : relative)
        if (part == "..")
            throw std::invalid_argument("content path leaves the content folder: \"" +
                                        std::string(relativePath) + "\"");
    return root / relative;
}

std::optional<std::string> Content::ReadFile(std::string_view relativePath) const {
    std::ifstream file(Resolve(relativePath), std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    // An empty file sets the fail bit on the string stream, not on the file, so it still yields an
    // empty string.
    if (file.bad()) return std::nullopt;
    return std::move(text).str();
}

std::optional<std::string> Content::LoadText(std::string_view resourcePath) const {
    if (auto text = ReadFile(resourcePath)) return text;
    return ReadFile(std::string(resourcePath) + ".txt");
}

}  // namespace Engine
