/*
 * Describes a label's fields to the component registry, so that scene data can set them by name.
 * Most bind straight to a member, while the font size goes through a function that checks its
 * range.
 */
#include "engine/ui/Text.h"

namespace Engine {

void Text::Register(ComponentRegistry& registry) {
    auto type = registry.Add<Text>("Text");
    // AddWidgetFields hands the same builder back after adding the field shared by widgets, which
    // lets the label's own fields chain on.
    AddWidgetFields(type)
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("outlineColor", &Text::outlineColor)
        .Field("fontSize",
               [](Text& label, const nlohmann::json& value, FieldContext& context) {
                   FieldKind<int>::Read(value, label.fontSize, context);
                   // The check needs the parsed number, so it follows the read: 1 is accepted, 0
                   // and -4 are refused.
                   if (label.fontSize <= 0) ThrowExpected("a font size above 0", value);
               })
        .Field("alignment", &Text::alignment,
               EnumNames<TextAlignment>{{"UpperLeft", TextAlignment::UpperLeft},
                                        {"UpperCenter", TextAlignment::UpperCenter},
                                        {"UpperRight", TextAlignment::UpperRight},
                                        {"MiddleLeft", TextAlignment::MiddleLeft},
                                        {"MiddleCenter", TextAlignment::MiddleCenter},
                                        {"MiddleRight", TextAlignment::MiddleRight},
                                        {"LowerLeft", TextAlignment::LowerLeft},
                                        {"LowerCenter", TextAlignment::LowerCenter},
                                        {"LowerRight", TextAlignment::LowerRight}});
}

}  // namespace Engine
