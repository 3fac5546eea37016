/*
 * Opens an SDL window with an OpenGL context, answers questions about its size and screen, and
 * reads window sizes from text. The constructor works in a fixed order: SDL's subsystems, the
 * context attributes, the window, the context, then the swap interval. The destructor takes these
 * down in reverse. Present shows what was drawn into the back buffer.
 */
#include "engine/platform/window/Window.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// A side of a window size: digits only.
bool ReadSide(std::string_view digits, int& side) {
    // from_chars accepts a leading minus, so the first character is checked here: "-5" is refused,
    // as is an empty side. A number too large for an int fails through the error below.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return false;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), side);
    return error == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

glm::ivec2 ParseWindowSize(std::string_view text) {
    // The first x splits the text. "540x960x2" leaves "960x2" as the height, which ReadSide
    // refuses because digits must reach the end.
    const std::size_t x = text.find_first_of("xX");
    glm::ivec2 size{0};
    if (x == std::string_view::npos || !ReadSide(text.substr(0, x), size.x) ||
        !ReadSide(text.substr(x + 1), size.y))
        throw std::invalid_argument("expected WIDTHxHEIGHT in pixels, such as 540x960, not \"" +
                                    std::string(text) + "\"");
    // The width is checked first, so "50x9000" is reported for its width of 50 although both sides
    // are out of range.
    for (const auto& [side, length] : {std::pair{"width", size.x}, std::pair{"height", size.y}})
        if (length < SmallestWindowSide || length > LargestWindowSide)
            throw std::invalid_argument("the " + std::string(side) + " " + std::to_string(length) +
                                        " is not within " + std::to_string(SmallestWindowSide) +
                                        " to " + std::to_string(LargestWindowSide) + " pixels");
    return size;
}

Window::Window(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        Fail("cannot start the video system");
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
    if (!window) {
        // The destructor does not run when a constructor throws, so each failure path undoes the
        // steps already taken. SDL counts the users of a subsystem, so this gives up only the
        // window's own claim.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
        Fail("cannot open the window");
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
        Fail("cannot create an OpenGL 3.3 core context");
    }
    SDL_GL_MakeCurrent(window, context);
    // appliedSwapInterval starts at -1, so this first call reaches SDL even though it asks for 0.
    SetVerticalSync(0);
    if (const glm::ivec2 size = GetSize();
        !options.fullscreen && (size.x != options.width || size.y != options.height))
        spdlog::warn(
            "the window opened at {}x{}, not at the {}x{} asked for (the screen may be "
            "too small for it)",
            size.x, size.y, options.width, options.height);
}

Window::~Window() {
    // The context goes before the window it was made for, and both before the video subsystem they
    // depend on.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    // The window is the last part of SDL in use: let SDL release what it holds for itself.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

glm::ivec2 Window::GetDrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::GetSize() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window, &size.x, &size.y);
    return size;
}

int Window::GetRefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    // Both failures give 0, the same answer as a display mode whose rate SDL does not know.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Window::ToggleFullscreen() {
    // SDL's desktop full-screen flag includes the bit of plain full screen, so either kind counts
    // as full screen here and is switched back to a window.
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        spdlog::warn("cannot switch full screen: {}", SDL_GetError());
}

void Window::SetVerticalSync(int vSyncCount) {
    // A count of 2 still gives an interval of 1.
    const int interval = vSyncCount > 0 ? 1 : 0;
    if (interval == appliedSwapInterval) return;
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval != 0)
        spdlog::warn("vertical sync is not available: {}", SDL_GetError());
    // Remembered even when SDL refuses, so further calls that lead to the same interval neither
    // try again nor repeat the warning.
    appliedSwapInterval = interval;
}

void Window::Present() {
    SDL_GL_SwapWindow(window);
}

}  // namespace Engine
