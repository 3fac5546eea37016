#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>
#include <utility>

namespace Orbvale {

// The online screens' scene references are optional: a screen missing a widget still works,
// it only shows less.
inline void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

inline void SetLabel(Engine::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace Orbvale
