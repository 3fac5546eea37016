#pragma once

#include "engine/core/Math.h"
#include "engine/platform/input/KeyCode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

class Runtime;

// One finger on the screen, in window pixels from the top-left corner.
struct Touch {
    std::int64_t id = 0;
    Vector2 position{0.0f};
};

// The state of the player's input devices for the current frame: keys, the game controller,
// the mouse, touches and the device's acceleration. The window layer writes it at the start of
// every frame; headless runs and tests write it themselves. Game code only reads it.
class Input {
public:
    static constexpr int MouseButtonCount = 3;

    // The runtime's input state, made on first use.
    static Input& Of(Runtime& runtime);

    // Held now; went down / up since the previous frame.
    bool GetKey(KeyCode key) const { return keys[Index(key)].held; }
    bool GetKeyDown(KeyCode key) const { return keys[Index(key)].pressed; }
    bool GetKeyUp(KeyCode key) const { return keys[Index(key)].released; }

    bool HasController() const { return controllerConnected; }
    bool GetButton(ControllerButton button) const { return buttons[Index(button)].held; }
    bool GetButtonDown(ControllerButton button) const { return buttons[Index(button)].pressed; }
    bool GetButtonUp(ControllerButton button) const { return buttons[Index(button)].released; }
    float GetAxis(ControllerAxis axis) const { return axes[static_cast<std::size_t>(axis)]; }

    // Window pixels from the top-left corner; buttons 0 left, 1 right, 2 middle.
    Vector2 GetMousePosition() const { return mousePosition; }
    bool HasMouseFocus() const { return mouseInWindow; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    const std::vector<Touch>& GetTouches() const { return touches; }

    // The device's acceleration in units of gravity, in the device's frame: a phone lying face
    // up reads (0, 0, −1); tilting its right edge down makes x positive.
    Vector3 GetAcceleration() const { return acceleration; }

    // Writers for the device layer. BeginFrame forgets the previous frame's presses and
    // releases; the Set calls record the changes of this frame.
    void BeginFrame();
    void SetKey(KeyCode key, bool held);
    void SetControllerConnected(bool connected);
    void SetButton(ControllerButton button, bool held);
    void SetAxis(ControllerAxis axis, float value);
    void SetMousePosition(Vector2 position) { mousePosition = position; }
    void SetMouseFocus(bool inWindow) { mouseInWindow = inWindow; }
    void SetMouseButton(int button, bool held);
    void SetTouches(std::vector<Touch> current) { touches = std::move(current); }
    void SetAcceleration(Vector3 value) { acceleration = value; }

private:
    struct Switch {
        bool held = false;
        bool pressed = false;
        bool released = false;
        void Set(bool value);
        void BeginFrame() { pressed = released = false; }
    };
    static std::size_t Index(KeyCode key);
    static std::size_t Index(ControllerButton button);

    std::array<Switch, static_cast<std::size_t>(KeyCode::Count)> keys{};
    std::array<Switch, static_cast<std::size_t>(ControllerButton::Count)> buttons{};
    std::array<float, static_cast<std::size_t>(ControllerAxis::Count)> axes{};
    std::array<Switch, MouseButtonCount> mouseButtons{};
    bool controllerConnected = false;
    bool mouseInWindow = false;
    Vector2 mousePosition{0.0f};
    std::vector<Touch> touches;
    Vector3 acceleration{0.0f, 0.0f, -1.0f};
};

}  // namespace Engine
