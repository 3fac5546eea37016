/*
 * Binds an image's look to scene fields and guards its fill amount on both ways in. A scene value
 * outside 0..1 is reported as an error, while a value set from code is clamped, so that a progress
 * computation may overshoot.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

void Image::Register(ComponentRegistry& registry) {
    auto type = registry.Add<Image>("Image");
    AddWidgetFields(type)
        .Field("color", &Image::color)
        .Field("atlas", &Image::atlas)
        .Field("sprite", &Image::sprite)
        .Field("cornerRadius",
               [](Image& image, const nlohmann::json& value, FieldContext& context) {
                   FieldKind<float>::Read(value, image.cornerRadius, context);
                   if (!(image.cornerRadius >= 0.0f)) ThrowExpected("a radius of 0 or more", value);
               })
        .Field("fillMethod", &Image::fillMethod,
               EnumNames<FillMethod>{{"None", FillMethod::None},
                                     {"Horizontal", FillMethod::Horizontal},
                                     {"Vertical", FillMethod::Vertical}})
        .Field("fillAmount", [](Image& image, const nlohmann::json& value, FieldContext& context) {
            // Read into a local first, so that a refused amount leaves the image's own value as it
            // was.
            float amount = 0.0f;
            FieldKind<float>::Read(value, amount, context);
            if (amount < 0.0f || amount > 1.0f) ThrowExpected("a fill amount 0..1", value);
            image.fillAmount = amount;
        });
}

void Image::SetFillAmount(float amount) {
    // Checked before clamping because std::clamp hands NaN back unchanged. Infinities are refused
    // here too rather than becoming 0 or 1.
    if (!std::isfinite(amount)) throw std::invalid_argument("fill amount is not a number");
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace Engine
