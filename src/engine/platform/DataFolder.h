#pragma once

#include <filesystem>

namespace Engine {

// The folder where the game keeps everything it writes: the folder given on the command line
// (`--data-dir`) when there is one, else $XDG_DATA_HOME/orbvale, else ~/.local/share/orbvale.
// The folder is created when missing. Throws std::runtime_error naming the folder when it cannot
// be found or created.
std::filesystem::path ResolveDataFolder(const std::filesystem::path& commandLineFolder);

}  // namespace Engine
