/*
 * Gathers the keys that localized labels carry in the scene and template files and checks that
 * each language's table knows them. The files are read as plain JSON, so no runtime is needed and
 * labels on inactive objects count too.
 */
#include "engine/core/Content.h"
#include "ui/LanguageTable.h"
#include "ui/LevelItemRow.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace Orbvale {
namespace {

// The keys of every localized label in the menu scenes and the templates (the level's HUD and
// controls among them).
void CollectKeys(const nlohmann::json& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        if (node.contains("components")) {
            // The key is the text of the Text component beside the localizing one. Both are noted
            // first and joined after the loop, because either may come first in the list.
            bool localized = false;
            std::string text;
            for (const auto& component : node["components"]) {
                if (component.value("type", "") == "LoadLocalizationText") localized = true;
                if (component.value("type", "") == "Text") text = component.value("text", "");
            }
            if (localized) keys.insert(text);
        }
        // Goes into every member, whatever its name, so nested objects are found at any depth.
        for (const auto& [name, child] : node.items()) CollectKeys(child, keys);
    } else if (node.is_array()) {
        for (const auto& child : node) CollectKeys(child, keys);
    }
}

TEST(MenuTexts, EveryMenuAndHudLabelIsInEveryLanguage) {
    const std::filesystem::path root = ORBVALE_SOURCE_CONTENT_DIR;
    // Taken from the row's constant in code, in addition to what the files hold.
    std::set<std::string> keys = {LevelItemRow::NoRecordText};
    for (const char* scene : {"Main", "PlayLevels", "LocalViewLevels", "SelectHighScoreLevel",
                              "Settings", "MessageToSignUp", "WrongVersion", "Ad"})
        CollectKeys(
            nlohmann::json::parse(std::ifstream(root / "scenes" / (std::string(scene) + ".json"))),
            keys);
    for (const auto& prefab : std::filesystem::recursive_directory_iterator(root / "prefabs"))
        if (prefab.path().extension() == ".json")
            CollectKeys(nlohmann::json::parse(std::ifstream(prefab.path())), keys);
    // Without a lower bound, a walk that found nothing would let the test pass.
    ASSERT_GT(keys.size(), 20u);
    // The brake button's own label, not the tutorial's "... to brake".
    EXPECT_TRUE(keys.contains("Brake"));

    const Engine::Content content(root);
    for (const char* language : {"English", "German", "Unknown"}) {
        LanguageTable table;
        ASSERT_NO_THROW(table.Read(content, language)) << language;
        for (const std::string& key : keys)
            EXPECT_TRUE(table.Find(key)) << language << " lacks \"" << key << "\"";
    }
}

}  // namespace
}  // namespace Orbvale
