#pragma once

#include "engine/ui/RectTransform.h"

#include <imgui.h>

namespace Engine {

class Canvas;
class Image;
class InputField;
class Scene;
class Scrollbar;
class Slider;
class SpriteAtlases;
class Text;
class Toggle;
class UiFonts;

// Draws every shown widget of a scene into a Dear ImGui draw list, in the widgets' own drawing
// order, each cut to the part of its canvas (and scroll views) where it can be seen. Canvas
// units become pixels through each widget's canvas.
class WidgetPainter {
public:
    WidgetPainter(const UiFonts& fonts, SpriteAtlases& sprites)
        : fonts(&fonts), sprites(&sprites) {}

    // timeSeconds makes the text caret blink.
    void Paint(const Scene& scene, ImDrawList& drawList, float timeSeconds);

private:
    struct Pixels {
        ImVec2 min;
        ImVec2 max;
        float scale = 1.0f;  // pixels per canvas unit
    };
    static Pixels ToPixels(const Canvas& canvas, const Rect& rect);

    void PaintImage(const Image& image, const Pixels& area, ImDrawList& drawList);
    void PaintText(const Text& text, const Pixels& area, ImDrawList& drawList);
    void PaintToggle(const Toggle& toggle, const Pixels& area, ImDrawList& drawList);
    void PaintSlider(const Slider& slider, const Pixels& area, ImDrawList& drawList);
    void PaintScrollbar(const Scrollbar& scrollbar, const Pixels& area, ImDrawList& drawList);
    void PaintInputField(const InputField& field, const Pixels& area, ImDrawList& drawList,
                         float timeSeconds);

    const UiFonts* fonts;
    SpriteAtlases* sprites;
};

}  // namespace Engine
