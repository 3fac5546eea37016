/*
 * Connects the widget module to a runtime in one call. Component types go into the registry, where
 * scene files find them by name, while pointer handling is added as a scene system and has no name
 * there.
 */
#include "engine/ui/InstallUi.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayout.h"
#include "engine/ui/WidgetInput.h"

#include <memory>

namespace Engine {

void InstallUi(Runtime& runtime) {
    ComponentRegistry& registry = runtime.GetRegistry();
    Canvas::Register(registry);
    RectTransform::Register(registry);
    VerticalLayout::Register(registry);
    Panel::Register(registry);
    Text::Register(registry);
    Image::Register(registry);
    Button::Register(registry);
    Toggle::Register(registry);
    Slider::Register(registry);
    Scrollbar::Register(registry);
    ScrollView::Register(registry);
    InputField::Register(registry);
    // A factory is handed over rather than an object, because each WidgetInput is built for one
    // particular scene.
    runtime.AddSceneSystem([](Scene& scene) { return std::make_unique<WidgetInput>(scene); });
}

}  // namespace Engine
