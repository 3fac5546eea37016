#pragma once

#include "engine/platform/input/TiltEmulation.h"

#include <SDL.h>
#include <glm/glm.hpp>

#include <map>

namespace Engine {

class Input;

// Feeds SDL's keyboard, mouse, touch, game controller and accelerometer into the engine's
// Input. The first controller plugged in is the one used. Without an accelerometer the
// acceleration comes from the tilt emulation. Positions are in drawable pixels from the top
// left corner, whatever the screen's density.
class InputDevices {
public:
    explicit InputDevices(TiltSource tiltSource);
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;
    ~InputDevices();

    void BeginFrame(Input& input);
    // windowSize and drawableSize convert pointer units to pixels.
    void HandleEvent(const SDL_Event& event, Input& input, glm::ivec2 windowSize,
                     glm::ivec2 drawableSize);
    // After the frame's events: the acceleration for this frame.
    void EndEvents(Input& input, glm::ivec2 drawableSize, float frameTimeSeconds);

    bool HasAccelerometer() const { return accelerometer != nullptr; }

private:
    void OpenController(int deviceIndex, Input& input);
    void CloseController(Input& input);
    void OpenAccelerometer();

    TiltEmulation tilt;
    SDL_GameController* controller = nullptr;
    SDL_JoystickID controllerId = -1;
    SDL_Sensor* accelerometer = nullptr;
    std::map<SDL_FingerID, glm::vec2> fingers;
};

}  // namespace Engine
