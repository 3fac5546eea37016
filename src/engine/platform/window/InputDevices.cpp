/*
 * Translates SDL events into the engine's input state and supplies the tilt. A frame has a fixed
 * order: BeginFrame clears the old presses, HandleEvent writes keys, buttons, axes and the pointer
 * straight to Input, and EndEvents publishes the touches and the acceleration. Finger positions
 * are kept here between frames. One controller is open at a time, and its instance id picks out
 * the events that belong to it. Emulated tilt reads the input just gathered, so it has to come
 * last.
 */
#include "engine/platform/window/InputDevices.h"

#include "engine/platform/input/Input.h"
#include "engine/platform/window/SdlKeys.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

// SDL reports sticks as −32768 … 32767 and triggers as 0 … 32767.
float AxisValue(Sint16 raw) {
    // −32768 / 32767 lies just below −1, so the lower end is cut off; 16384 gives about 0.5.
    return std::max(static_cast<float>(raw) / 32767.0f, -1.0f);
}

std::optional<ControllerAxis> ToControllerAxis(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return ControllerAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return ControllerAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return ControllerAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return ControllerAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return ControllerAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return ControllerAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

// Gives the numbering Input uses. Other buttons become −1, which Input::SetMouseButton ignores.
int MouseButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Pointer events come in window units, which can differ from pixels on dense screens: (100, 50) in
// a 1280×720 window with a 2560×1440 drawable becomes (200, 100). A window without area leaves
// them unscaled, avoiding a division by zero.
glm::vec2 ToPixels(int x, int y, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    const glm::vec2 scale = windowSize.x > 0 && windowSize.y > 0
                                ? glm::vec2(drawableSize) / glm::vec2(windowSize)
                                : glm::vec2(1.0f);
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * scale;
}

}  // namespace

InputDevices::InputDevices(TiltSource tiltSource) : tilt(tiltSource) {
    OpenAccelerometer();
}

InputDevices::~InputDevices() {
    if (controller) SDL_GameControllerClose(controller);
    if (accelerometer) SDL_SensorClose(accelerometer);
}

void InputDevices::OpenAccelerometer() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        // Other kinds of sensor are passed over, and an accelerometer that fails to open doesn't
        // end the search.
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        accelerometer = SDL_SensorOpen(i);
        if (accelerometer) {
            spdlog::info("tilt from the accelerometer \"{}\"", SDL_SensorGetName(accelerometer));
            return;
        }
    }
}

void InputDevices::OpenController(int deviceIndex, Input& input) {
    // The pad opened first stays in use; others added meanwhile are passed over.
    if (controller || !SDL_IsGameController(deviceIndex)) return;
    controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        spdlog::warn("cannot open the game controller: {}", SDL_GetError());
        return;
    }
    // The added event carries a device index, but later controller events carry the instance id,
    // so that is what gets stored for comparison.
    controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    input.SetControllerConnected(true);
}

void InputDevices::CloseController(Input& input) {
    SDL_GameControllerClose(controller);
    controller = nullptr;
    controllerId = -1;
    // This call also makes Input release the pad's buttons and centre its axes.
    input.SetControllerConnected(false);
}

void InputDevices::BeginFrame(Input& input) {
    input.BeginFrame();
}

void InputDevices::HandleEvent(const SDL_Event& event, Input& input, glm::ivec2 windowSize,
                               glm::ivec2 drawableSize) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Keys with no KeyCode are dropped. Repeats need no check, as Input ignores a state it
            // already has.
            if (const auto key = ToKeyCode(event.key.keysym.scancode))
                input.SetKey(*key, event.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(event.cdevice.which, input);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller && event.cdevice.which == controllerId) CloseController(input);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Events of a pad other than the open one are ignored.
            if (event.cbutton.which != controllerId) break;
            if (const auto button =
                    ToControllerButton(static_cast<SDL_GameControllerButton>(event.cbutton.button)))
                input.SetButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.which != controllerId) break;
            if (const auto axis = ToControllerAxis(event.caxis.axis))
                input.SetAxis(*axis, AxisValue(event.caxis.value));
            break;
        case SDL_MOUSEMOTION:
            input.SetMousePosition(
                ToPixels(event.motion.x, event.motion.y, windowSize, drawableSize));
            // Motion counts as focus too, so automatic tilt can turn to the mouse without an enter
            // event.
            input.SetMouseFocus(true);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A click brings its own position, so a scripted tap lands in the right place without
            // any motion before it.
            input.SetMousePosition(
                ToPixels(event.button.x, event.button.y, windowSize, drawableSize));
            input.SetMouseButton(MouseButtonIndex(event.button.button),
                                 event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_ENTER) input.SetMouseFocus(true);
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) input.SetMouseFocus(false);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            // Finger positions are fractions of the window: (0.5, 0.25) on a 1920×1080 drawable is
            // (960, 270). Motion overwrites the entry with the same id.
            fingers[event.tfinger.fingerId] =
                glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(drawableSize);
            break;
        case SDL_FINGERUP:
            fingers.erase(event.tfinger.fingerId);
            break;
        default:
            break;
    }
}

void InputDevices::EndEvents(Input& input, glm::ivec2 drawableSize, float frameTimeSeconds) {
    // Rebuilt from the fingers still down, so a resting finger that sends no events stays listed.
    std::vector<Touch> touches;
    touches.reserve(fingers.size());
    for (const auto& [id, position] : fingers) touches.push_back({id, position});
    input.SetTouches(std::move(touches));

    if (accelerometer) {
        float reading[3] = {0.0f, 0.0f, 0.0f};
        // Lying face up, the sensor reads about (0, 0, 9.81), which becomes (0, 0, −1).
        if (SDL_SensorGetData(accelerometer, reading, 3) == 0) {
            // SDL reports metres per second squared pointing away from the ground; the game
            // reads units of gravity pointing towards it.
            input.SetAcceleration(-glm::vec3(reading[0], reading[1], reading[2]) /
                                  SDL_STANDARD_GRAVITY);
            return;
        }
    }
    // Also reached when reading the accelerometer fails. The width is in drawable pixels, like the
    // mouse position it is compared with.
    input.SetAcceleration(tilt.Update(input, static_cast<float>(drawableSize.x), frameTimeSeconds));
}

}  // namespace Engine
