/*
 * Opens a real game window for the tests, feeds it input and reads back what it drew. The
 * fixture's constructor prepares the runtime and then builds the window on it. Input goes into
 * SDL's event queue and waits there until a run of the window takes it up, so a push needs a
 * RunFrames or Screenshot after it. A screenshot travels through a PNG file, which Picture decodes
 * into plain RGB bytes.
 */
#include "WindowTestSupport.h"

#include "engine/render/RenderComponents.h"
#include "engine/support/TemporaryFolder.h"
#include "engine/ui/InstallUi.h"

#include <stb_image.h>

#include <set>
#include <stdexcept>

namespace Engine::Testing {

Picture Picture::Load(const std::filesystem::path& file) {
    Picture picture;
    int channels = 0;
    // The final 3 makes stb_image convert to RGB whatever the file holds, so the size below uses 3
    // and not `channels`, which reports the file's own count.
    stbi_uc* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!pixels) throw std::runtime_error("cannot read " + file.string());
    picture.rgb.assign(pixels, pixels + picture.width * picture.height * 3);
    stbi_image_free(pixels);
    return picture;
}

glm::ivec3 Picture::At(int x, int y) const {
    // In a picture 1280 wide, pixel (2, 1) starts at byte (1 × 1280 + 2) × 3 = 3846.
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb.at(at), rgb.at(at + 1), rgb.at(at + 2)};
}

int Picture::CountColours(int limit) const {
    std::set<std::uint32_t> colours;
    // Counting ends once the limit is reached, so a result equal to the limit means "at least that
    // many".
    for (std::size_t i = 0; i + 2 < rgb.size() && static_cast<int>(colours.size()) < limit; i += 3)
        colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return static_cast<int>(colours.size());
}

WindowTest::WindowTest() : runtime(RuntimeOptions{ORBVALE_WINDOW_TEST_CONTENT_DIR, std::nullopt}) {
    RegisterRenderComponents(runtime.GetRegistry());
    InstallUi(runtime);
    GameWindowOptions options;
    options.window.width = Width;
    options.window.height = Height;
    window = std::make_unique<GameWindow>(runtime, options);
}

void WindowTest::RunFrames(int frames) {
    GameWindowRun run;
    run.frames = frames;
    run.frameTimeSeconds = 1.0 / 60.0;
    ASSERT_EQ(window->Run(run), 0);
}

Picture WindowTest::Screenshot(int frames) {
    TemporaryFolder folder;
    GameWindowRun run;
    run.frames = frames;
    run.frameTimeSeconds = 1.0 / 60.0;
    run.screenshot = folder / "frame.png";
    // GoogleTest's ASSERT macros need a void function, so a failed run is thrown here.
    if (window->Run(run) != 0) throw std::runtime_error("the picture was not written");
    return Picture::Load(folder / "frame.png");
}

void WindowTest::PushClick(int x, int y) {
    // Press and release are queued together, so both are waiting when the next run starts.
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(window->GetWindow().GetHandle());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
}

void WindowTest::PushKey(SDL_Scancode key) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(window->GetWindow().GetHandle());
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = key;
        event.key.keysym.sym = SDL_GetKeyFromScancode(key);
        SDL_PushEvent(&event);
    }
}

void WindowTest::PushControllerButton(SDL_GameControllerButton button) {
    for (const Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.cbutton.button = static_cast<Uint8>(button);
        event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
}

}  // namespace Engine::Testing
