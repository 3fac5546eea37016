#pragma once

#include <SDL.h>
#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace Engine {

struct WindowOptions {
    std::string title = "Orbvale";
    // The window's size in its own units when not in full screen.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
};

// The sides a window may ask for, each way.
inline constexpr int SmallestWindowSide = 100;
inline constexpr int LargestWindowSide = 8192;

// "WIDTHxHEIGHT" ("540x960"; an upper-case X too) as a width and height. std::invalid_argument
// saying what is wrong for anything else, and for sides outside SmallestWindowSide to
// LargestWindowSide.
glm::ivec2 ParseWindowSize(std::string_view text);

// The game's window with its OpenGL 3.3 core context, current on the calling thread for the
// window's life. Resizable; full screen uses the desktop's resolution. Failures to open it
// throw std::runtime_error with SDL's reason; a window that the screen cannot hold at the asked
// size opens smaller, with a warning in the log.
class Window {
public:
    explicit Window(const WindowOptions& options);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    SDL_Window* GetHandle() const { return window; }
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
