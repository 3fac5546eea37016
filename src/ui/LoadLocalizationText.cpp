/*
 * Replaces a label's key with its localized text, once, in Awake.
 */
#include "ui/LoadLocalizationText.h"

#include "engine/ui/Text.h"
#include "ui/Localization.h"

#include <stdexcept>

namespace Orbvale {

void LoadLocalizationText::Register(Engine::ComponentRegistry& registry) {
    registry.Add<LoadLocalizationText>("LoadLocalizationText");
}

void LoadLocalizationText::Awake() {
    auto* label = GetComponent<Engine::Text>();
    if (!label) throw std::logic_error("LoadLocalizationText needs a Text on its object");
    // The label's text is both the key and the target: GetText returns a new string before the
    // assignment overwrites the key.
    label->text = Localization::GetText(label->text);
}

}  // namespace Orbvale
