/*
 * Reads one language's entries into a map ordered by key and looks texts up in it. Read fills the
 * map from a content resource, and Find returns a changed copy, so the stored text keeps its
 * marks.
 */
#include "ui/LanguageTable.h"

#include "data/Utils.h"

#include <fmt/format.h>

#include <cstddef>
#include <stdexcept>

namespace Orbvale {

namespace {

constexpr char LineBreakMark = '^';
constexpr char LineSeparator = '\n';

}  // namespace

void LanguageTable::Read(const Engine::Content& content, std::string_view language) {
    const std::string resource = std::string(ResourceFolder).append(language);
    const Utils::TextFile file = Utils::LoadTextFile(content, resource);
    for (std::size_t i = 0; i < file.items.size(); ++i) {
        const auto& columns = file.items[i];
        if (columns.size() < 2)
            throw std::runtime_error(
                fmt::format("{}, line {}: no \"|\" between key and text", resource, i + 1));
        // emplace leaves an existing key untouched and returns false, so the first text survives
        // when a repeat throws.
        if (!keys.emplace(columns[0], columns[1]).second)
            throw std::runtime_error(fmt::format("{}, line {}: the key \"{}\" is there twice",
                                                 resource, i + 1, columns[0]));
    }
}

std::optional<std::string> LanguageTable::Find(std::string_view key) const {
    const auto entry = keys.find(key);
    if (entry == keys.end()) return std::nullopt;
    std::string text = entry->second;
    for (char& character : text)
        if (character == LineBreakMark) character = LineSeparator;
    return text;
}

}  // namespace Orbvale
