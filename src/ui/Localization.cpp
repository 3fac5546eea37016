#include "ui/Localization.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "ui/LanguageTable.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <optional>

namespace Orbvale {

namespace {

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

}  // namespace Orbvale
