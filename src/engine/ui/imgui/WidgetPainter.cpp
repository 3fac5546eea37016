/*
 * Turns the visible widgets of a scene into Dear ImGui draw commands. Paint visits the widgets,
 * converts each clip and rectangle from canvas units to pixels with ToPixels, sets the clip and
 * hands the widget to the painting method for its type. Those methods work purely in pixels with y
 * growing downwards, and take their sizes from the widget's rectangle or from the canvas scale.
 * Sliders and scrollbars share PointAlong, so the four slide directions are handled in one place.
 * The painter keeps no state between frames: the fonts and sprites it points to belong to its
 * creator and must outlive it.
 */
#include "engine/ui/imgui/WidgetPainter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetTree.h"
#include "engine/ui/imgui/SpriteAtlases.h"
#include "engine/ui/imgui/UiFonts.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace Engine {

namespace {

// Greyed out, as a widget that cannot be operated shows itself: a cool grey, half see-through
// (a darkened colour of its own would only turn muddy).
constexpr Color DisabledGrey{0.55f, 0.58f, 0.64f, 0.45f};
constexpr Color TrackColor{0.12f, 0.14f, 0.18f, 0.55f};
constexpr Color AccentColor{0.16f, 0.78f, 0.45f, 1.0f};
constexpr Color KnobColor{0.97f, 0.97f, 0.97f, 1.0f};
constexpr Color FieldColor{0.98f, 0.98f, 0.98f, 0.92f};
constexpr Color FieldTextColor{0.1f, 0.1f, 0.12f, 1.0f};

ImU32 Packed(Color color) {
    return ImGui::ColorConvertFloat4ToU32({color.r, color.g, color.b, color.a});
}

const Canvas* CanvasOf(const GameObject& object) {
    return object.GetComponentInParent<Canvas>();
}

// The widget's own look, dimmed when the selectable on its object (a button behind its image)
// cannot be operated.
Color Tinted(const GameObject& object, Color color) {
    // The widget's own red, green and blue are replaced, but its alpha still counts: a widget at
    // alpha 0.5 is drawn at 0.5 * 0.45 = 0.225, so a fading widget goes on fading while disabled.
    if (const auto* selectable = object.GetComponent<Selectable>();
        selectable && !selectable->interactable)
        return {DisabledGrey.r, DisabledGrey.g, DisabledGrey.b, color.a * DisabledGrey.a};
    return color;
}

// Breaks text into the lines that fit a width, at spaces where possible; "\n" always breaks.
std::vector<std::string_view> WrapLines(const ImFont& font, float pixelSize, std::string_view text,
                                        float width) {
    // The lines are views into text, so they are valid only as long as the caller's string is.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // The test is <= so that an empty last paragraph still counts: "a\n" gives "a" and then an
    // empty line, and an empty text gives one empty line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const char* at = text.data() + start;
        const char* paragraphEnd = text.data() + end;
        do {
            // The font measures at its own size, so the wanted size goes in as a scale. A width of
            // zero or less turns wrapping off.
            const char* wrap = width > 0.0f ? font.CalcWordWrapPositionA(pixelSize / font.FontSize,
                                                                         at, paragraphEnd, width)
                                            : paragraphEnd;
            if (wrap == at && at < paragraphEnd) ++wrap;  // one character wider than the box
            lines.emplace_back(at, static_cast<std::size_t>(wrap - at));
            // The spaces at a break are dropped so that the next line does not start indented.
            // Spaces at the start of a paragraph stay, because skipping happens only after a line
            // has been taken.
            at = wrap;
            while (at < paragraphEnd && *at == ' ') ++at;
        } while (at < paragraphEnd);
        start = end + 1;
    }
    return lines;
}

}  // namespace

WidgetPainter::Pixels WidgetPainter::ToPixels(const Canvas& canvas, const Rect& rect) {
    // Canvas y grows upwards and pixel y downwards, so the rectangle's top edge, max.y, becomes
    // the smaller pixel y. With a screen height of 1080 and a scale of 1.5, canvas y from 100 to
    // 200 becomes pixel y from 780 to 930.
    const float scale = canvas.GetScaleFactor();
    const float height = canvas.GetScreenSize().y;
    return {{rect.min.x * scale, height - rect.max.y * scale},
            {rect.max.x * scale, height - rect.min.y * scale},
            scale};
}

void WidgetPainter::Paint(const Scene& scene, ImDrawList& drawList, float timeSeconds) {
    ForEachShownWidget(scene, [&](const WidgetVisit& visit) {
        const Canvas* canvas = CanvasOf(visit.widget.GetGameObject());
        if (!canvas) return;
        const Pixels clip = ToPixels(*canvas, visit.clip);
        // Nothing of the widget can be seen, for instance when it is scrolled out of its view.
        if (clip.max.x <= clip.min.x || clip.max.y <= clip.min.y) return;
        const Pixels area = ToPixels(*canvas, visit.rect);
        // Passing true intersects this clip with the one already on the list. Each push needs the
        // pop below, so no branch in between may return early.
        drawList.PushClipRect(clip.min, clip.max, true);
        // The first matching type wins, so a class derived from one of these types is painted as
        // its base unless it is tested earlier. A widget of another type paints nothing.
        if (const auto* image = dynamic_cast<const Image*>(&visit.widget))
            PaintImage(*image, area, drawList);
        else if (const auto* text = dynamic_cast<const Text*>(&visit.widget))
            PaintText(*text, area, drawList);
        else if (const auto* toggle = dynamic_cast<const Toggle*>(&visit.widget))
            PaintToggle(*toggle, area, drawList);
        else if (const auto* slider = dynamic_cast<const Slider*>(&visit.widget))
            PaintSlider(*slider, area, drawList);
        else if (const auto* scrollbar = dynamic_cast<const Scrollbar*>(&visit.widget))
            PaintScrollbar(*scrollbar, area, drawList);
        else if (const auto* field = dynamic_cast<const InputField*>(&visit.widget))
            PaintInputField(*field, area, drawList, timeSeconds);
        drawList.PopClipRect();
    });
}

void WidgetPainter::PaintImage(const Image& image, const Pixels& area, ImDrawList& drawList) {
    const Color color = Tinted(image.GetGameObject(), image.color);
    if (color.a <= 0.0f) return;
    ImVec2 min = area.min;
    ImVec2 max = area.max;
    // The shares of the picture's width and height that are shown; an axis without a fill keeps 1.
    float fillU = 1.0f;
    float fillV = 1.0f;
    const float fill = image.GetFillAmount();
    if (image.fillMethod == FillMethod::Horizontal) {
        max.x = min.x + (max.x - min.x) * fill;
        fillU = fill;
    } else if (image.fillMethod == FillMethod::Vertical) {
        // A vertical fill grows from the bottom, so the top edge moves: for y from 200 to 300 and
        // a fill of 0.25, min.y becomes 275. The texture's upper v coordinate moves by the same
        // share, so that v from 0.0 to 0.4 is cut to 0.3 to 0.4.
        min.y = max.y - (max.y - min.y) * fill;
        fillV = fill;
    }
    if (max.x <= min.x || max.y <= min.y) return;
    const std::optional<Sprite> sprite =
        image.sprite.empty() ? std::nullopt : sprites->Find(image.atlas, image.sprite);
    // Measured after the fill has cut the rectangle, so a narrow remainder gets smaller corners.
    // At scale 1, a radius of 30 on a 200 by 40 image is held to 20.
    const float rounding =
        std::min(image.cornerRadius * area.scale, 0.5f * std::min(max.x - min.x, max.y - min.y));
    // An image that names no sprite, or one that is not found, becomes a plain rectangle in its
    // colour.
    if (!sprite) {
        drawList.AddRectFilled(min, max, Packed(color), rounding);
        return;
    }
    // A partial fill shows the matching part of the picture, not a squeezed whole.
    const ImVec2 uvMin{sprite->uvMin.x,
                       sprite->uvMax.y + (sprite->uvMin.y - sprite->uvMax.y) * fillV};
    const ImVec2 uvMax{sprite->uvMin.x + (sprite->uvMax.x - sprite->uvMin.x) * fillU,
                       sprite->uvMax.y};
    // The OpenGL backend takes the texture's name as ImTextureID, hence the cast by way of an
    // integer of pointer size. The colour multiplies the picture, so white leaves it unchanged.
    drawList.AddImageRounded(
        reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(sprite->texture)), min, max,
        uvMin, uvMax, Packed(color), rounding);
}

void WidgetPainter::PaintText(const Text& text, const Pixels& area, ImDrawList& drawList) {
    if (text.text.empty() || text.color.a <= 0.0f) return;
    // At least one pixel, since a tiny canvas scale could otherwise bring the size down to
    // nothing.
    const float pixelSize = std::max(1.0f, static_cast<float>(text.fontSize) * area.scale);
    ImFont* font = fonts->Pick(pixelSize);
    const float width = area.max.x - area.min.x;
    const std::vector<std::string_view> lines = WrapLines(*font, pixelSize, text.text, width);
    const float lineHeight = pixelSize * 1.15f;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The alignment's number is read as row * 3 + column, so the order of the enum's values
    // matters. Value 5 gives column 2 and row 1: right, middle.
    const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
    float y = area.min.y;
    // Three lines at 20 pixels make a block of 3 * 23 = 69. In a box from y 100 to 200 it starts
    // at 115.5 for the middle row and at 131 for the lower one.
    if (row == 1) y = (area.min.y + area.max.y - blockHeight) * 0.5f;
    if (row == 2) y = area.max.y - blockHeight;
    const ImU32 color = Packed(text.color);
    // The outline follows the label's own fading.
    Color outline = text.outlineColor;
    outline.a *= text.color.a;
    const ImU32 outlineColor = Packed(outline);
    // One pixel for small text, growing with the size: 30 pixels gives 1, 60 gives 2 and 90 gives
    // 3.
    const float outlineWidth = std::max(1.0f, std::round(pixelSize / 30.0f));
    for (const std::string_view line : lines) {
        const float lineWidth =
            font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
        float x = area.min.x;
        if (column == 1) x = (area.min.x + area.max.x - lineWidth) * 0.5f;
        if (column == 2) x = area.max.x - lineWidth;
        // Whole pixels keep the glyphs sharp; y itself stays unrounded, so rounding errors do not
        // add up from line to line.
        const ImVec2 at{std::round(x), std::round(y)};
        // Four copies shifted diagonally form the outline. They go in before the text itself
        // because later commands cover earlier ones.
        if (outline.a > 0.0f)
            for (const ImVec2 offset : {ImVec2{-1, -1}, ImVec2{1, -1}, ImVec2{-1, 1}, ImVec2{1, 1}})
                drawList.AddText(font, pixelSize,
                                 {at.x + offset.x * outlineWidth, at.y + offset.y * outlineWidth},
                                 outlineColor, line.data(), line.data() + line.size());
        drawList.AddText(font, pixelSize, at, color, line.data(), line.data() + line.size());
        y += lineHeight;
    }
}

void WidgetPainter::PaintToggle(const Toggle& toggle, const Pixels& area, ImDrawList& drawList) {
    // A switch at the left of the toggle's rectangle; its label is a text beside it.
    const float height = std::min(area.max.y - area.min.y, (area.max.x - area.min.x) / 1.8f);
    // The switch is 1.8 times as wide as it is high and must fit both ways: an area of 90 by 60
    // allows a height of min(60, 50) = 50, which uses the full width of 90.
    const float radius = height * 0.5f;
    const ImVec2 min{area.min.x, (area.min.y + area.max.y) * 0.5f - radius};
    const ImVec2 max{min.x + height * 1.8f, min.y + height};
    const float alpha = toggle.IsInteractable() ? 1.0f : DisabledGrey.a;
    const Color track = toggle.GetIsOn() ? AccentColor : TrackColor;
    drawList.AddRectFilled(min, max, Packed(track * Color(1, 1, 1, alpha)), radius);
    // The knob's centre stays one radius inside the end it rests at, so the knob shares its centre
    // with the track's round cap.
    const float knobX = toggle.GetIsOn() ? max.x - radius : min.x + radius;
    drawList.AddCircleFilled({knobX, min.y + radius}, radius * 0.8f,
                             Packed(KnobColor * Color(1, 1, 1, alpha)), 32);
}

namespace {

// The point of a rectangle at a fraction along a slide direction, and whether it runs across.
ImVec2 PointAlong(const ImVec2& min, const ImVec2& max, float fraction, SlideDirection direction) {
    const ImVec2 center{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    // Pixel y grows downwards, so BottomToTop starts at max.y and subtracts. The other axis stays
    // at the centre.
    switch (direction) {
        case SlideDirection::LeftToRight:
            return {min.x + (max.x - min.x) * fraction, center.y};
        case SlideDirection::RightToLeft:
            return {max.x - (max.x - min.x) * fraction, center.y};
        case SlideDirection::BottomToTop:
            return {center.x, max.y - (max.y - min.y) * fraction};
        case SlideDirection::TopToBottom:
            return {center.x, min.y + (max.y - min.y) * fraction};
    }
    // Reached only by a value outside the enum.
    return center;
}

bool Horizontal(SlideDirection direction) {
    return direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
}

}  // namespace

void WidgetPainter::PaintSlider(const Slider& slider, const Pixels& area, ImDrawList& drawList) {
    const float span = slider.GetMaxValue() - slider.GetMinValue();
    // An empty or reversed range puts the handle at the start instead of dividing by zero. With a
    // range of 10 to 30, a value of 15 gives 0.25.
    const float fraction = span > 0.0f ? (slider.GetValue() - slider.GetMinValue()) / span : 0.0f;
    const bool across = Horizontal(slider.direction);
    const float thickness = std::min(area.max.x - area.min.x, area.max.y - area.min.y) * 0.3f;
    const ImVec2 center{(area.min.x + area.max.x) * 0.5f, (area.min.y + area.max.y) * 0.5f};
    const ImVec2 trackMin = across ? ImVec2{area.min.x, center.y - thickness * 0.5f}
                                   : ImVec2{center.x - thickness * 0.5f, area.min.y};
    const ImVec2 trackMax = across ? ImVec2{area.max.x, center.y + thickness * 0.5f}
                                   : ImVec2{center.x + thickness * 0.5f, area.max.y};
    const float alpha = slider.IsInteractable() ? 1.0f : DisabledGrey.a;
    // The track keeps its look on a disabled slider; only the fill and the handle fade.
    drawList.AddRectFilled(trackMin, trackMax, Packed(TrackColor), thickness * 0.5f);
    const ImVec2 handle = PointAlong(trackMin, trackMax, fraction, slider.direction);
    const ImVec2 start = PointAlong(trackMin, trackMax, 0.0f, slider.direction);
    // The handle can lie on either side of the start, so min and max put the corners in order. On
    // a track from x 0 to 200 running RightToLeft, a fraction of 0.25 puts the start at 200 and
    // the handle at 150, and the fill covers 150 to 200.
    const ImVec2 fillMin{std::min(start.x, handle.x) - (across ? 0.0f : thickness * 0.5f),
                         std::min(start.y, handle.y) - (across ? thickness * 0.5f : 0.0f)};
    const ImVec2 fillMax{std::max(start.x, handle.x) + (across ? 0.0f : thickness * 0.5f),
                         std::max(start.y, handle.y) + (across ? thickness * 0.5f : 0.0f)};
    drawList.AddRectFilled(fillMin, fillMax, Packed(AccentColor * Color(1, 1, 1, alpha)),
                           thickness * 0.5f);
    // An area 40 pixels thick gives a bar of 12 and a handle radius of 15.6, so the handle stands
    // out from the bar yet fits across the area.
    drawList.AddCircleFilled(handle, thickness * 1.3f, Packed(KnobColor * Color(1, 1, 1, alpha)),
                             32);
}

void WidgetPainter::PaintScrollbar(const Scrollbar& scrollbar, const Pixels& area,
                                   ImDrawList& drawList) {
    const float rounding = std::min(area.max.x - area.min.x, area.max.y - area.min.y) * 0.5f;
    drawList.AddRectFilled(area.min, area.max, Packed(TrackColor), rounding);
    // The handle covers its share of the track and slides over what remains.
    const float size = std::clamp(scrollbar.GetSize(), 0.05f, 1.0f);
    // Scaling by the free part keeps the handle on the track: a size of 0.25 at value 0.5 covers
    // 0.375 to 0.625, and value 1 ends exactly at 1.
    const float startFraction = scrollbar.GetValue() * (1.0f - size);
    const ImVec2 a = PointAlong(area.min, area.max, startFraction, scrollbar.direction);
    const ImVec2 b = PointAlong(area.min, area.max, startFraction + size, scrollbar.direction);
    const bool across = Horizontal(scrollbar.direction);
    // Along the slide the handle runs between the two points, whichever comes first on screen;
    // across it, the handle fills the whole thickness.
    const ImVec2 min{across ? std::min(a.x, b.x) : area.min.x,
                     across ? area.min.y : std::min(a.y, b.y)};
    const ImVec2 max{across ? std::max(a.x, b.x) : area.max.x,
                     across ? area.max.y : std::max(a.y, b.y)};
    drawList.AddRectFilled(min, max, Packed(KnobColor * Color(1, 1, 1, 0.85f)), rounding);
}

void WidgetPainter::PaintInputField(const InputField& field, const Pixels& area,
                                    ImDrawList& drawList, float timeSeconds) {
    // The field's measures follow from its height: 40 pixels give a rounding of 6, text of 22 and
    // a padding of 10.
    const float height = area.max.y - area.min.y;
    const float rounding = height * 0.15f;
    drawList.AddRectFilled(area.min, area.max, Packed(Tinted(field.GetGameObject(), FieldColor)),
                           rounding);
    if (field.IsEditing())
        drawList.AddRect(area.min, area.max, Packed(AccentColor), rounding, 0,
                         std::max(2.0f, height * 0.05f));
    const float pixelSize = height * 0.55f;
    ImFont* font = fonts->Pick(pixelSize);
    const float padding = height * 0.25f;
    const ImVec2 at{area.min.x + padding, (area.min.y + area.max.y - pixelSize) * 0.5f};
    const std::string& text = field.GetText();
    drawList.AddText(font, pixelSize, at, Packed(FieldTextColor), text.data(),
                     text.data() + text.size());
    // The caret shows for the first 0.55 of each second of the clock and is hidden for the rest.
    if (field.IsEditing() && std::fmod(timeSeconds, 1.0f) < 0.55f) {
        const float width =
            font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
        const float x = at.x + width + 2.0f;
        drawList.AddLine({x, at.y}, {x, at.y + pixelSize}, Packed(FieldTextColor), 2.0f);
    }
}

}  // namespace Engine
