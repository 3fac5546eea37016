#pragma once

#include <SDL.h>
#include <glm/glm.hpp>

namespace Engine {

class Scene;

// Hands the window's pointer, wheel, key, controller-button and typed-text events to the
// widgets of the active scene, the releases of keys and controller buttons included so that
// held shortcuts end. Touches arrive as the pointer too (SDL turns a tap into mouse
// events), so the same buttons answer a finger and a mouse. Keys and controller buttons are
// named as SDL names them ("Space", "Right Ctrl", "Keypad 0"; "a" for the south button,
// "start"), the names Button shortcuts are written with.
class WidgetInputFeed {
public:
    void HandleEvent(const SDL_Event& event, Scene& scene, glm::ivec2 windowSize,
                     glm::ivec2 drawableSize);

private:
    bool pointerDown = false;
    glm::vec2 pointerPixels{0.0f};
};

}  // namespace Engine
