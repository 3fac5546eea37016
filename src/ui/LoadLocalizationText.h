#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace Orbvale {

// Lets a scene label carry a localization key: when the label is created, its text (the key)
// becomes the key's text in the device's language.
class LoadLocalizationText : public Engine::Component {
public:
    static void Register(Engine::ComponentRegistry& registry);

    void Awake() override;
};

}  // namespace Orbvale
