#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The content folder (scenes/, prefabs/, Text/, audio/ ...) and reading files from it by
// relative path. Paths that would leave the folder are refused.
class Content {
public:
    explicit Content(std::filesystem::path root);

    // The folder given on the command line, else $ORBVALE_CONTENT_DIR, else the installed
    // share/orbvale/ beside the executable's bin/, else a content/ folder next to the
    // executable or up to two levels above it, else the source tree's content/.
    static std::filesystem::path Locate(const std::optional<std::filesystem::path>& commandLine);

    const std::filesystem::path& GetRoot() const { return root; }

    // The file for a relative path such as "scenes/Main.json"; std::invalid_argument for an
    // absolute path or one with "..".
    std::filesystem::path Resolve(std::string_view relativePath) const;

    // A text resource by path ("Text/levels" is content/Text/levels, or Text/levels.txt);
    // empty when there is no such resource.
    std::optional<std::string> LoadText(std::string_view resourcePath) const;

    // The whole file, or empty when it cannot be read.
    std::optional<std::string> ReadFile(std::string_view relativePath) const;

private:
    std::filesystem::path root;
};

}  // namespace Engine
