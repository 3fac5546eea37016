#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Orbvale {

// One row of a level list: the level's number, localized name, best time and picture. The
// kinds of row differ in what their button does.
class LevelItemRow : public Engine::Component {
public:
    Engine::Text* numberText = nullptr;
    Engine::Text* nameText = nullptr;
    // Rows without a record label show no best time.
    Engine::Text* recordText = nullptr;
    Engine::Image* levelSprite = nullptr;

    // Shown for a level without a best time (a localization key).
    static constexpr const char* NoRecordText = "[No Record Data]";

    std::string SceneName;
    std::optional<std::string> NextSceneName;

    std::int32_t GetLevelNumber() const { return levelNumber; }
    // Also shows the number.
    void SetLevelNumber(std::int32_t value);
    const std::string& GetLevelName() const { return levelName; }
    // Also shows the name's text in the device's language.
    void SetLevelName(std::string value);
    const std::optional<float>& GetCurrentRecord() const { return currentRecord; }
    // Also shows the time with two decimals, or NoRecordText's text when there is none.
    void SetCurrentRecord(std::optional<float> value);
    // The picture's sprite name; empty without a picture.
    std::string GetLevelSprite() const;
    void SetLevelSprite(const std::string& atlas, const std::string& sprite);

    // The best time as a row shows it: "12.50".
    static std::string FormatRecord(float seconds);

protected:
    LevelItemRow() = default;

    template <class T>
    static Engine::ComponentTypeBuilder<T>& AddRowFields(Engine::ComponentTypeBuilder<T>& type) {
        return type.Field("numberText", &LevelItemRow::numberText)
            .Field("nameText", &LevelItemRow::nameText)
            .Field("recordText", &LevelItemRow::recordText)
            .Field("levelSprite", &LevelItemRow::levelSprite);
    }

private:
    std::int32_t levelNumber = 0;
    std::string levelName;
    std::optional<float> currentRecord;
};

}  // namespace Orbvale
