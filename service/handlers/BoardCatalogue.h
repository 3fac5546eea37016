#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace Orbvale::Service::Handlers {

// The boards the service keeps lists for: the scene names of the levels that the game's level
// catalogue marks with the leaderboard flag.
class BoardCatalogue {
public:
    explicit BoardCatalogue(std::set<std::string, std::less<>> boards);

    // Reads the catalogue's "|"-separated lines (number, name, scene, track, start time, flag).
    // Throws std::runtime_error naming the file and line for a line it cannot read.
    static BoardCatalogue Load(const std::filesystem::path& file);

    bool Contains(std::string_view board) const { return boards.contains(board); }
    std::size_t Count() const { return boards.size(); }

private:
    std::set<std::string, std::less<>> boards;
};

}  // namespace Orbvale::Service::Handlers
