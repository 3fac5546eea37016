#include "engine/platform/window/GameWindow.h"

#include "engine/core/Runtime.h"
#include "engine/platform/display/FrameSettings.h"
#include "engine/platform/input/Input.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/PoseHistory.h"
#include "engine/render/gl/FrameCapture.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace Engine {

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
    renderHook = runtime.RenderPhase.Subscribe([this] { Draw(); });
    unloadHook = runtime.SceneUnloaded.Subscribe([this](const Scene&) { renderer.ForgetMeshes(); });
}

GameWindow::~GameWindow() = default;

int GameWindow::Run(const GameWindowRun& run) {
    for (int frame = 0; !run.frames || frame < *run.frames; ++frame) {
        const double measured = pacer.BeginFrame();
        const double frameTime = run.frameTimeSeconds.value_or(measured);
        if (!PollEvents(static_cast<float>(frameTime))) return 0;
        runtime->RunFrame(frameTime);
        const bool last = run.frames && frame + 1 == *run.frames;
        if (last && run.screenshot) {
            try {
                SavePicture(*run.screenshot);
            } catch (const std::exception& error) {
                spdlog::error("{}", error.what());
                return 1;
            }
        } else if (pictureRequested) {
            pictureRequested = false;
            try {
                SavePicture(NextNumberedPicture(options.pictureFolder, "picture-"));
            } catch (const std::exception& error) {
                spdlog::error("{}", error.what());
            }
        }
        window.Present();
        // A scripted run (fixed frame time) renders as fast as it can.
        if (!run.frameTimeSeconds) {
            window.SetVerticalSync(frameSettings->GetVSyncCount());
            pacer.WaitForNextFrame(frameSettings->ResolveFramesPerSecond(window.GetRefreshRate()));
        }
    }
    return 0;
}

bool GameWindow::PollEvents(float frameTimeSeconds) {
    lastFrameSeconds = frameTimeSeconds;
    devices.BeginFrame(*input);
    const glm::ivec2 windowSize = window.GetSize();
    const glm::ivec2 drawableSize = window.GetDrawableSize();
    Scene& scene = runtime->GetActiveScene();
    UiOverlay::UpdateCanvases(scene, drawableSize);
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) open = false;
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

void GameWindow::Draw() {
    const glm::ivec2 size = window.GetDrawableSize();
    const Scene& scene = runtime->GetActiveScene();
    renderer.Draw(BuildRenderFrame(scene), size.x, size.y);
    overlay.Draw(scene, size, lastFrameSeconds);
}

void GameWindow::SavePicture(const std::filesystem::path& file) {
    const glm::ivec2 size = window.GetDrawableSize();
    WritePng(CaptureFrame(size.x, size.y), file);
    spdlog::info("picture saved to {}", file.string());
}

}  // namespace Engine
