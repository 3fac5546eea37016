/*
 * Turns one SDL event at a time into calls on the scene's WidgetInput. Pointer positions go from
 * window units to drawable pixels and then to canvas units. Between events the feed remembers
 * whether the left button is down and where the pointer last was, which decides whether a movement
 * or release is passed on and where a wheel turn lands.
 */
#include "engine/platform/window/WidgetInputFeed.h"

#include "engine/core/Scene.h"
#include "engine/platform/window/PointerPixels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetInput.h"

namespace Engine {

void WidgetInputFeed::HandleEvent(const SDL_Event& event, Scene& scene, glm::ivec2 windowSize,
                                  glm::ivec2 drawableSize) {
    WidgetInput* widgets = scene.GetSystem<WidgetInput>();
    if (!widgets) return;
    const Canvas* canvas = scene.FindObjectOfType<Canvas>();
    // Without a Canvas in the scene, the widgets get plain drawable pixels.
    const auto toCanvas = [&](glm::vec2 pixels) {
        return canvas ? canvas->ScreenToCanvas(pixels) : pixels;
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            pointerPixels = PointerPixels(event.button.x, event.button.y, windowSize, drawableSize);
            pointerDown = true;
            widgets->Pointer(toCanvas(pointerPixels), PointerAction::Press);
            break;
        case SDL_MOUSEMOTION:
            // The position is kept even with no button down because wheel events use it; the
            // widgets hear of movement only during a press.
            pointerPixels = PointerPixels(event.motion.x, event.motion.y, windowSize, drawableSize);
            if (pointerDown) widgets->Pointer(toCanvas(pointerPixels), PointerAction::Move);
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a press seen here is dropped, so the widgets get no Release
            // without a Press before it.
            if (event.button.button != SDL_BUTTON_LEFT || !pointerDown) break;
            pointerPixels = PointerPixels(event.button.x, event.button.y, windowSize, drawableSize);
            pointerDown = false;
            widgets->Pointer(toCanvas(pointerPixels), PointerAction::Release);
            break;
        case SDL_MOUSEWHEEL:
            // The wheel scrolls at the last position a button or motion event left in
            // pointerPixels.
            widgets->Scroll(toCanvas(pointerPixels), static_cast<float>(event.wheel.y));
            break;
        case SDL_KEYDOWN:
            // Held keys repeat only into a text being typed.
            if (event.key.repeat && !widgets->GetEditedField()) break;
            widgets->Key(SDL_GetScancodeName(event.key.keysym.scancode));
            break;
        case SDL_KEYUP:
            // Ends what a held shortcut started (a brake, a steer).
            widgets->KeyUp(SDL_GetScancodeName(event.key.keysym.scancode));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // SDL gives null for a button it has no name for; such a button is ignored, here and
            // on release.
            if (const char* name = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(event.cbutton.button)))
                widgets->ControllerButton(name);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(event.cbutton.button)))
                widgets->ControllerButtonUp(name);
            break;
        case SDL_TEXTINPUT:
            // Typed text counts only while a field is being edited; otherwise it is dropped.
            if (widgets->GetEditedField()) widgets->TextInput(event.text.text);
            break;
        default:
            break;
    }
}

}  // namespace Engine
