#pragma once

#include "engine/core/Content.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Orbvale {

// The texts of one language by key, from the resource "Text/Language/<language>": one
// "key|text" entry a line, "^" standing for a line break in a text.
class LanguageTable {
public:
    static constexpr const char* ResourceFolder = "Text/Language/";

    // Adds the language's entries in file order. A missing resource, a line without "|" or a
    // repeated key stops reading there with std::runtime_error naming the resource and line;
    // the entries read before it stay.
    void Read(const Engine::Content& content, std::string_view language);

    // The text of key with its line breaks in place; none for a key the table lacks.
    std::optional<std::string> Find(std::string_view key) const;

private:
    std::map<std::string, std::string, std::less<>> keys;
};

}  // namespace Orbvale
