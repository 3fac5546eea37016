/*
 * Writes the button's quality to the shared graphics settings on a click, and colours its image
 * from those same settings in Update. The buttons need no link to each other: each compares the
 * stored quality with its own, so choosing one also resets the colour of the one chosen before.
 */
#include "ui/GraphicsQualityButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "run/SharedGameData.h"

namespace Orbvale {

namespace {

constexpr Engine::Color ChosenColor{0.16f, 0.78f, 0.45f, 1.0f};
constexpr Engine::Color OtherColor{0.22f, 0.27f, 0.42f, 1.0f};

}  // namespace

void GraphicsQualityButton::Register(Engine::ComponentRegistry& registry) {
    registry.Add<GraphicsQualityButton>("GraphicsQualityButton")
        .Field(
            "quality", &GraphicsQualityButton::quality,
            Engine::EnumNames<Engine::GraphicsQuality>{{"Auto", Engine::GraphicsQuality::Auto},
                                                       {"Low", Engine::GraphicsQuality::Low},
                                                       {"Medium", Engine::GraphicsQuality::Medium},
                                                       {"High", Engine::GraphicsQuality::High}})
        .Method("Choose", &GraphicsQualityButton::Choose);
}

void GraphicsQualityButton::Choose() {
    SharedGameData::Instance().Graphics.SetQuality(quality);
}

void GraphicsQualityButton::Awake() {
    image = GetComponent<Engine::Image>();
}

void GraphicsQualityButton::Update() {
    // Reading the setting each time also picks up a change made without a click; without an Image
    // the button still chooses.
    if (image)
        image->color =
            SharedGameData::Instance().Graphics.GetQuality() == quality ? ChosenColor : OtherColor;
}

}  // namespace Orbvale
