/*
 * Runs the game loop in a window. Each turn of Run measures the time, lets PollEvents pass
 * scripted presses and SDL events to the input state and the widgets, and runs one runtime frame;
 * after that it saves a picture if one is due, presents and waits. The loop doesn't call Draw
 * itself: Draw is subscribed to the render phase and reads the drawing flag and frame time stored
 * before it. Scripted presses become ordinary SDL events and so take the same path as a player's.
 */
#include "engine/platform/window/GameWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/display/FrameSettings.h"
#include "engine/platform/input/Input.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/PoseHistory.h"
#include "engine/render/gl/FrameCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TapTarget.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace Engine {

namespace {

// With 100 frames and a screenshot asked for, frames 0 to 69 go undrawn and drawing starts at
// frame 70, where 100 − 70 = 30.
constexpr int DrawnFramesBeforePicture = 30;

}  // namespace

// The second initialiser moves the options parameter away, so later ones must read this->options
// instead of the bare name.
GameWindow::GameWindow(Runtime& runtime, GameWindowOptions options)
    : runtime(&runtime),
      options(std::move(options)),
      window(this->options.window),
      renderer(runtime.GetContent()),
      overlay(runtime.GetContent()),
      devices(this->options.tilt),
      input(&Input::Of(runtime)),
      frameSettings(&FrameSettings::Of(runtime)) {
    runtime.AddSceneSystem([](Scene& scene) { return std::make_unique<PoseHistory>(scene); });
    // The hooks capture this, which stays valid because a GameWindow can be neither copied nor
    // moved.
    renderHook = runtime.RenderPhase.Subscribe([this] { Draw(); });
    unloadHook = runtime.SceneUnloaded.Subscribe([this](const Scene&) { renderer.ForgetMeshes(); });
}

// Members are destroyed in reverse order of declaration: the hooks go before the renderer and
// overlay they use, and the window goes after all of these.
GameWindow::~GameWindow() = default;

int GameWindow::Run(const GameWindowRun& run) {
    for (int frame = 0; !run.frames || frame < *run.frames; ++frame) {
        const double measured = pacer.BeginFrame();
        const double frameTime = run.frameTimeSeconds.value_or(measured);
        bool lastByScript = false;
        // A picture of the last frame needs only the frames just before it drawn (the widgets
        // settle their layout in a frame or two); drawing the rest in software would take most
        // of the run's time.
        drawing = !run.screenshot || !run.frames || *run.frames - frame <= DrawnFramesBeforePicture;
        // Covers the script and its presses; an exception leaving RunFrame below is not caught
        // here.
        try {
            FrameScript script = run.script ? run.script(frame) : FrameScript{};
            lastByScript = script.last;
            // Closing the window ends the run with 0 at once: this frame is not run, and no
            // screenshot is written.
            if (!PollEvents(static_cast<float>(frameTime), script.presses)) return 0;
        } catch (const std::runtime_error& error) {
            spdlog::error("frame {}: {}", frame, error.what());
            return 1;
        }
        runtime->RunFrame(frameTime);
        const bool last = lastByScript || (run.frames && frame + 1 == *run.frames);
        if (last && run.screenshot) {
            try {
                // Taken before Present, since a buffer swap leaves the content of a GL back buffer
                // undefined.
                SavePicture(*run.screenshot);
            } catch (const std::exception& error) {
                spdlog::error("{}", error.what());
                return 1;
            }
        } else if (pictureRequested && drawing) {
            // An F12 request waits for a drawn frame. It is cleared before the attempt, so a
            // failed save is logged once and the run goes on, unlike a failed screenshot.
            pictureRequested = false;
            try {
                SavePicture(NextNumberedPicture(options.pictureFolder, "picture-"));
            } catch (const std::exception& error) {
                spdlog::error("{}", error.what());
            }
        }
        if (drawing) window.Present();
        if (lastByScript) return 0;
        // A scripted run (fixed frame time) renders as fast as it can.
        if (!run.frameTimeSeconds) {
            // Read again after each frame, so a change the game makes to its settings needs no
            // other signal.
            window.SetVerticalSync(frameSettings->GetVSyncCount());
            pacer.WaitForNextFrame(frameSettings->ResolveFramesPerSecond(window.GetRefreshRate()));
        }
    }
    return 0;
}

bool GameWindow::PollEvents(float frameTimeSeconds, const std::vector<ScriptedPress>& presses) {
    // Kept for Draw, which gets no arguments from the render phase.
    lastFrameSeconds = frameTimeSeconds;
    // Has to come before the events; clearing the pressed and released marks later would wipe out
    // this frame's.
    devices.BeginFrame(*input);
    const glm::ivec2 windowSize = window.GetSize();
    const glm::ivec2 drawableSize = window.GetDrawableSize();
    Scene& scene = runtime->GetActiveScene();
    UiOverlay::UpdateCanvases(scene, drawableSize);
    // After the canvases know the screen, so that a tap finds its widget where it is drawn.
    for (const ScriptedPress& press : presses) PushPress(press, windowSize, drawableSize);
    // A quit request doesn't break the loop: the queue is still emptied and the devices still
    // finish their frame.
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) open = false;
        // A held key sends repeats, which would otherwise flip full screen back and forth.
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            if (event.key.keysym.scancode == SDL_SCANCODE_F11) window.ToggleFullscreen();
            if (event.key.keysym.scancode == SDL_SCANCODE_F12) pictureRequested = true;
        }
        devices.HandleEvent(event, *input, windowSize, drawableSize);
        widgetFeed.HandleEvent(event, scene, windowSize, drawableSize);
    }
    devices.EndEvents(*input, drawableSize, frameTimeSeconds);
    return open;
}

void GameWindow::PushPress(const ScriptedPress& press, glm::ivec2 windowSize,
                           glm::ivec2 drawableSize) {
    const Uint32 windowId = SDL_GetWindowID(window.GetHandle());
    if (press.kind == ScriptedPress::Kind::Key) {
        const SDL_Scancode key = SDL_GetScancodeFromName(press.name.c_str());
        if (key == SDL_SCANCODE_UNKNOWN)
            throw std::runtime_error("no key is named \"" + press.name + "\"");
        // Both events are queued before polling starts, so a mapped key reads as pressed and
        // released in this one frame but not as held.
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.windowID = windowId;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.scancode = key;
            event.key.keysym.sym = SDL_GetKeyFromScancode(key);
            SDL_PushEvent(&event);
        }
        spdlog::info("pressed the key {}", SDL_GetScancodeName(key));
        return;
    }
    const std::optional<TapTarget> target = FindTapTarget(runtime->GetActiveScene(), press.name);
    if (!target)
        throw std::runtime_error("no shown widget named \"" + press.name +
                                 "\" to tap in the scene " + runtime->GetActiveScene().GetName());
    const Canvas* canvas = target->canvas;
    // Canvas units (y up) to drawable pixels (y down) to the window's pointer units.
    const float scale = canvas->GetScaleFactor();
    // With scale 2 and a screen height of 1440, (100, 200) becomes pixel (200, 1040); a 1280×720
    // window on a 2560×1440 drawable then gets the pointer position (100, 520).
    const glm::vec2 pixels{target->position.x * scale,
                           canvas->GetScreenSize().y - target->position.y * scale};
    const glm::vec2 units = drawableSize.x > 0 && drawableSize.y > 0
                                ? pixels * glm::vec2(windowSize) / glm::vec2(drawableSize)
                                : pixels;
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = windowId;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        // Floor picks the unit that contains the point, below zero too: −0.5 becomes −1, where a
        // plain cast would give 0.
        event.button.x = static_cast<Sint32>(std::floor(units.x));
        event.button.y = static_cast<Sint32>(std::floor(units.y));
        SDL_PushEvent(&event);
    }
    spdlog::info("tapped {} at {}, {}", press.name, static_cast<int>(units.x),
                 static_cast<int>(units.y));
}

void GameWindow::Draw() {
    if (!drawing) {
        // The overlay is still told how much time passed on a frame that isn't drawn.
        overlay.Skip(lastFrameSeconds);
        return;
    }
    const glm::ivec2 size = window.GetDrawableSize();
    const Scene& scene = runtime->GetActiveScene();
    renderer.SetQuality(frameSettings->GetGraphicsQuality());
    renderer.Draw(BuildRenderFrame(scene), size.x, size.y);
    overlay.Draw(scene, size, lastFrameSeconds);
}

void GameWindow::SavePicture(const std::filesystem::path& file) {
    // The drawable's pixels, as in Draw, not the window's pointer units.
    const glm::ivec2 size = window.GetDrawableSize();
    WritePng(CaptureFrame(size.x, size.y), file);
    spdlog::info("picture saved to {}", file.string());
}

}  // namespace Engine
