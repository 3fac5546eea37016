/*
 * Records device changes as per-frame switches. BeginFrame clears the edge marks, then the setters
 * add this frame's changes, so it has to run before them. Keys and controller buttons out of range
 * throw, while unknown mouse buttons read as false and are ignored when set.
 */
#include "engine/platform/input/Input.h"

#include "engine/core/Runtime.h"

#include <memory>
#include <stdexcept>

namespace Engine {

Input& Input::Of(Runtime& runtime) {
    if (Input* input = runtime.FindService<Input>()) return *input;
    return runtime.AddService(std::make_shared<Input>());
}

// Setting the state it already has changes nothing, so a repeated key-down makes no second press.
// Down and up within one frame leave pressed and released both true and held false.
void Input::Switch::Set(bool value) {
    if (value == held) return;
    held = value;
    (value ? pressed : released) = true;
}

std::size_t Input::Index(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    // Count is the size of the array, so Count itself is refused too.
    if (index >= static_cast<std::size_t>(KeyCode::Count)) throw std::out_of_range("no such key");
    return index;
}

std::size_t Input::Index(ControllerButton button) {
    const auto index = static_cast<std::size_t>(button);
    if (index >= static_cast<std::size_t>(ControllerButton::Count))
        throw std::out_of_range("no such controller button");
    return index;
}

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < MouseButtonCount && mouseButtons[button].held;
}

bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < MouseButtonCount && mouseButtons[button].pressed;
}

bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < MouseButtonCount && mouseButtons[button].released;
}

// Clears only the edges; held stays until a setter changes it.
void Input::BeginFrame() {
    for (Switch& key : keys) key.BeginFrame();
    for (Switch& button : buttons) button.BeginFrame();
    for (Switch& button : mouseButtons) button.BeginFrame();
}

void Input::SetKey(KeyCode key, bool held) {
    keys[Index(key)].Set(held);
}

void Input::SetControllerConnected(bool connected) {
    controllerConnected = connected;
    // The releases below go through Set, so a button that was held also reports going up in this
    // frame.
    if (connected) return;
    // A pad pulled out mid-press must not leave its buttons or sticks held.
    for (Switch& button : buttons) button.Set(false);
    axes.fill(0.0f);
}

void Input::SetButton(ControllerButton button, bool held) {
    buttons[Index(button)].Set(held);
}

void Input::SetAxis(ControllerAxis axis, float value) {
    const auto index = static_cast<std::size_t>(axis);
    if (index >= axes.size()) throw std::out_of_range("no such controller axis");
    axes[index] = value;
}

void Input::SetMouseButton(int button, bool held) {
    if (button >= 0 && button < MouseButtonCount) mouseButtons[button].Set(held);
}

}  // namespace Engine
