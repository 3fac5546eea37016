/*
 * Gives the data tests an empty store, scratch content and generated catalogue text.
 */
#include "DataTestSupport.h"

#include "engine/platform/Device.h"
#include "engine/store/KeyValueStore.h"

#include <fmt/format.h>

#include <fstream>

namespace Orbvale::Testing {

void UseEmptyStore() {
    static const Engine::Testing::TemporaryFolder dataFolder;
    // The static initialiser runs once, so the data folder is set before this function first
    // touches the store and not again.
    static const bool pointed = [] {
        Engine::Device::SetDataFolder(dataFolder.Path());
        return true;
    }();
    (void)pointed;
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    store.DeleteAll();
    store.Save();
}

ContentWithText::ContentWithText(std::string_view resourcePath, std::string_view text)
    : content(folder.Path()) {
    const auto file = folder / std::string(resourcePath);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string CatalogueText(int count) {
    std::string text;
    for (int number = 1; number <= count; ++number) {
        // Breaks go only between lines, because the catalogue rejects one at the end.
        if (number > 1) text += '\n';
        text += fmt::format("{0}|Name{0}|Level{0}|Track{0}|{0}.5|1", number);
    }
    return text;
}

}  // namespace Orbvale::Testing
