/*
 * Splits text resources into lines and columns, finds directions between points, and reverses
 * UTF-8 text. Loading runs the text through SplitAt twice, first for lines and then for the
 * columns of each trimmed line, so items[i] belongs to lines[i].
 */
#include "data/Utils.h"

#include "engine/core/Runtime.h"

#include <stdexcept>

namespace Orbvale::Utils {

namespace {

constexpr char LineSeparator = '\n';
constexpr char ColumnSeparator = '|';
constexpr std::string_view WhiteSpace = " \t\r\n\v\f";

// N separators give N + 1 pieces: "a||b" becomes "a", "", "b", and empty text one empty piece.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        pieces.emplace_back(text.substr(start, end - start));
        // Returning here matters: npos + 1 wraps to 0 and would restart the search.
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(WhiteSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(WhiteSpace) - first + 1);
}

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

}  // namespace

TextFile LoadTextFile(const Engine::Content& content, std::string_view resourcePath) {
    const auto text = content.LoadText(resourcePath);
    if (!text)
        throw std::runtime_error("No text resource \"" + std::string(resourcePath) + "\" in " +
                                 content.GetRoot().string());
    TextFile file;
    file.lines = SplitAt(*text, LineSeparator);
    file.items.reserve(file.lines.size());
    // Trimming drops the carriage return of CRLF files from items, while lines keep it. Spaces
    // around an inner "|" stay.
    for (const std::string& line : file.lines)
        file.items.push_back(SplitAt(Trim(line), ColumnSeparator));
    return file;
}

TextFile LoadTextFile(std::string_view resourcePath) {
    return LoadTextFile(Engine::Runtime::Current().GetContent(), resourcePath);
}

Engine::Vector3 GetDirection(Engine::Vector3 start, Engine::Vector3 end) {
    return Engine::Normalized(end - start);
}

std::string Reverse(std::string_view text) {
    std::string reversed;
    reversed.reserve(text.size());
    std::size_t characterEnd = text.size();
    while (characterEnd > 0) {
        // Walks back over continuation bytes (10xxxxxx) to the lead byte: for 61 C3 A9 the first
        // character appended is C3 A9, then 61.
        std::size_t characterStart = characterEnd - 1;
        while (characterStart > 0 && IsContinuationByte(text[characterStart])) --characterStart;
        reversed.append(text.substr(characterStart, characterEnd - characterStart));
        characterEnd = characterStart;
    }
    return reversed;
}

}  // namespace Orbvale::Utils
