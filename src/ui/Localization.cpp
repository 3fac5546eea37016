/*
 * Holds one language table for the process and answers text and number requests from it. Both
 * GetText and FormatDecimal load the table first, so callers need no set-up call.
 */
#include "ui/Localization.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "ui/LanguageTable.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <optional>

namespace Orbvale {

namespace {

// An empty optional means that no load was tried, which differs from a table that was tried and
// holds no entries.
std::optional<LanguageTable>& Keys() {
    static std::optional<LanguageTable> keys;
    return keys;
}

}  // namespace

void Localization::Forget() {
    Keys().reset();
}

void Localization::LoadLanguage() {
    if (Keys()) return;
    // The table exists before it is read, so that a faulty resource is read only once.
    LanguageTable& table = Keys().emplace();
    try {
        table.Read(Engine::Runtime::Current().GetContent(), Engine::Device::SystemLanguage());
    } catch (const std::exception& error) {
        spdlog::error("The language table is incomplete: {}", error.what());
    }
}

std::string Localization::GetText(std::string_view key) {
    LoadLanguage();
    return Keys()->Find(key).value_or(MissingText);
}

std::string Localization::FormatDecimal(double value, int decimals) {
    LoadLanguage();
    // A negative count is raised to 0, since fmt rejects a negative precision. With two decimals
    // 12.5 gives "12.50", and a separator of "," turns it into "12,50"; with none there is no
    // point to replace.
    std::string text = fmt::format("{:.{}f}", value, std::max(decimals, 0));
    if (const std::optional<std::string> separator = Keys()->Find("Decimal Separator")) {
        if (const std::size_t point = text.find('.'); point != std::string::npos)
            text.replace(point, 1, *separator);
    }
    return text;
}

}  // namespace Orbvale
