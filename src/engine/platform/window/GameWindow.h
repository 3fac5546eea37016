#pragma once

#include "engine/core/Event.h"
#include "engine/platform/window/FramePacer.h"
#include "engine/platform/window/InputDevices.h"
#include "engine/platform/window/ScriptedPress.h"
#include "engine/platform/window/WidgetInputFeed.h"
#include "engine/platform/window/Window.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/imgui/UiOverlay.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace Engine {

class FrameSettings;
class Input;
class Runtime;

struct GameWindowOptions {
    WindowOptions window;
    TiltSource tilt = TiltSource::Automatic;
    // Where F12 writes its numbered pictures (the data folder).
    std::filesystem::path pictureFolder;
};

// What a script does in one frame of a windowed run.
struct FrameScript {
    std::vector<ScriptedPress> presses;
    // This frame is the run's last (its picture is the screenshot).
    bool last = false;
};

// What one windowed run does: how many frames (none: until the window closes or the script
// ends it), with a fixed frame time or real time, whether the last frame is saved as a picture,
// and the presses it makes itself, asked for before each frame's events (frames counted from
// the start of this run).
struct GameWindowRun {
    std::optional<int> frames;
    std::optional<double> frameTimeSeconds;
    std::optional<std::filesystem::path> screenshot;
    std::function<FrameScript(int frame)> script;
};

// The runtime shown in a window: every frame reads the devices into the runtime's Input and
// hands pointer and keys to the widgets, runs the frame, draws the active scene and its
// widgets in the render phase at the graphics quality the frame settings hold, shows it and
// waits for the next frame as they ask. F11 switches full screen, F12 saves a picture.
//
// Make it before the first scene loads: it adds the scene systems that drawing needs.
class GameWindow {
public:
    GameWindow(Runtime& runtime, GameWindowOptions options);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // Returns the process exit code: 0, or 1 when the requested picture cannot be written, a
    // scripted tap finds no shown widget of its name in its frame or the script fails (it
    // throws std::runtime_error saying why).
    int Run(const GameWindowRun& run);

    Window& GetWindow() { return window; }
    const Renderer& GetRenderer() const { return renderer; }

private:
    // False when the window was asked to close. The presses are those of this frame.
    bool PollEvents(float frameTimeSeconds, const std::vector<ScriptedPress>& presses);
    // Queues the events of a press; std::runtime_error for a tap on no shown widget.
    void PushPress(const ScriptedPress& press, glm::ivec2 windowSize, glm::ivec2 drawableSize);
    void Draw();
    void SavePicture(const std::filesystem::path& file);

    Runtime* runtime;
    GameWindowOptions options;
    Window window;
    Renderer renderer;
    UiOverlay overlay;
    InputDevices devices;
    WidgetInputFeed widgetFeed;
    FramePacer pacer;
    Input* input;
    FrameSettings* frameSettings;
    Subscription renderHook;
    Subscription unloadHook;
    bool pictureRequested = false;
    bool drawing = true;
    float lastFrameSeconds = 0.0f;
};

}  // namespace Engine
