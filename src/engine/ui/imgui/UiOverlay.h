#pragma once

#include "engine/render/gl/TextureCache.h"
#include "engine/ui/imgui/SpriteAtlases.h"
#include "engine/ui/imgui/UiFonts.h"
#include "engine/ui/imgui/WidgetPainter.h"

#include <glm/glm.hpp>

#include <filesystem>

struct ImGuiContext;

namespace Engine {

class Content;
class Scene;

// Draws a scene's widgets over the rendered frame with Dear ImGui's OpenGL 3 renderer. Dear
// ImGui only draws here: the widgets' own input routing decides what a click does. Needs a
// current GL context for its whole life; one overlay per context.
class UiOverlay {
public:
    explicit UiOverlay(const Content& content,
                       const std::filesystem::path& fontFile = UiFonts::SystemFontFile());
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;
    ~UiOverlay();

    // Tells every canvas of the scene the screen's size, so that layout and pointer positions
    // use it from this frame on.
    static void UpdateCanvases(const Scene& scene, glm::ivec2 pixels);

    // Draws into the bound framebuffer of the given size.
    void Draw(const Scene& scene, glm::ivec2 pixels, float frameTimeSeconds);
    // Lets a frame pass undrawn, keeping the widgets' clock (a caret's blink) in time.
    void Skip(float frameTimeSeconds);

private:
    ImGuiContext* context;
    TextureCache textures;
    UiFonts fonts;
    SpriteAtlases sprites;
    WidgetPainter painter;
    float clock = 0.0f;
};

}  // namespace Engine
