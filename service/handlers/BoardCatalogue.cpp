/*
 * Reads the level catalogue, a text file of '|'-separated lines, into the set of board names. Load
 * trims and splits each line and keeps the scene column of those flagged 1; a malformed line stops
 * the load.
 */
#include "service/handlers/BoardCatalogue.h"

#include <charconv>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace Orbvale::Service::Handlers {

namespace {

// Counted from zero: the third and the sixth column.
constexpr std::size_t SceneColumn = 2;
constexpr std::size_t FlagColumn = 5;

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) return {};
    // The last position exists because the first was found. Trimming also removes the '\r' of a
    // CRLF file.
    return text.substr(first, text.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

std::vector<std::string_view> Columns(std::string_view line) {
    std::vector<std::string_view> columns;
    for (std::size_t start = 0;;) {
        const std::size_t bar = line.find('|', start);
        // Empty columns are kept: a||b gives three. After the last bar the length is oversized,
        // and substr cuts it to the end.
        columns.push_back(line.substr(start, bar - start));
        if (bar == std::string_view::npos) return columns;
        start = bar + 1;
    }
}

}  // namespace

BoardCatalogue::BoardCatalogue(std::set<std::string, std::less<>> names)
    : boards(std::move(names)) {}

BoardCatalogue BoardCatalogue::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("Cannot read the level catalogue " + file.string());
    std::set<std::string, std::less<>> boards;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string_view text = Trimmed(line);
        if (text.empty()) continue;
        const std::vector<std::string_view> columns = Columns(text);
        int flag = 0;
        // from_chars skips no leading space, so a flag written as "| 1" is unreadable.
        const bool readable =
            columns.size() > FlagColumn &&
            std::from_chars(columns[FlagColumn].data(),
                            columns[FlagColumn].data() + columns[FlagColumn].size(), flag)
                    .ec == std::errc{};
        if (!readable) {
            throw std::runtime_error(file.string() + ":" + std::to_string(number) +
                                     ": expected six '|'-separated columns with a numeric flag");
        }
        // emplace copies the name, as the views die with the next getline; duplicates merge in the
        // set.
        if (flag == 1) boards.emplace(columns[SceneColumn]);
    }
    return BoardCatalogue(std::move(boards));
}

}  // namespace Orbvale::Service::Handlers
