#pragma once

#include <SDL.h>
#include <glm/glm.hpp>

#include <string>

namespace Engine {

struct WindowOptions {
    std::string title = "Orbvale";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
};

// The game's window with its OpenGL 3.3 core context, current on the calling thread for the
// window's life. Resizable; full screen uses the desktop's resolution. Failures to open it
// throw std::runtime_error with SDL's reason.
class Window {
public:
    explicit Window(const WindowOptions& options);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    SDL_Window* GetHandle() const { return window; }
    SDL_GLContext GetContext() const { return context; }
    // The drawable area in pixels (larger than the window's size on high-density screens).
    glm::ivec2 GetDrawableSize() const;
    // The window's size in the units pointer events use.
    glm::ivec2 GetSize() const;
    // The refresh rate of the screen the window is on, in hertz; 0 when unknown.
    int GetRefreshRate() const;

    void ToggleFullscreen();
    // 0 off, 1 every refresh; counts above 1 are paced by the caller.
    void SetVerticalSync(int vSyncCount);
    void Present();

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int appliedSwapInterval = -1;
};

}  // namespace Engine
