/*
 * Keeps a row's values and writes them through to its labels and picture. Each setter stores first
 * and then updates the label if the row has one, so the getters stay right on rows without labels.
 */
#include "ui/LevelItemRow.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Localization.h"

namespace Orbvale {

void LevelItemRow::SetLevelNumber(std::int32_t value) {
    levelNumber = value;
    if (numberText) numberText->text = std::to_string(value);
}

void LevelItemRow::SetLevelName(std::string value) {
    levelName = std::move(value);
    if (nameText) nameText->text = Localization::GetText(levelName);
}

// The value is stored even when there is no label. A time of 12.5 is shown as "12.50", with the
// language's own decimal separator if the table has one.
void LevelItemRow::SetCurrentRecord(std::optional<float> value) {
    currentRecord = value;
    if (!recordText) return;
    recordText->text = value ? FormatRecord(*value) : Localization::GetText(NoRecordText);
}

std::string LevelItemRow::GetLevelSprite() const {
    return levelSprite ? levelSprite->sprite : std::string();
}

void LevelItemRow::SetLevelSprite(const std::string& atlas, const std::string& sprite) {
    if (!levelSprite) return;
    levelSprite->atlas = atlas;
    levelSprite->sprite = sprite;
}

std::string LevelItemRow::FormatRecord(float seconds) {
    return Localization::FormatDecimal(seconds, 2);
}

}  // namespace Orbvale
