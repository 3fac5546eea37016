#pragma once

#include "engine/core/Runtime.h"
#include "engine/platform/window/GameWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace Engine::Testing {

// A picture read back from a PNG file, 8-bit RGB, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    static Picture Load(const std::filesystem::path& file);
    glm::ivec3 At(int x, int y) const;
    // How many different colours it has, up to a limit.
    int CountColours(int limit) const;
};

// A 1280 × 720 window on the test content with the engine's drawing modules installed.
class WindowTest : public ::testing::Test {
protected:
    static constexpr int Width = 1280;
    static constexpr int Height = 720;

    WindowTest();

    void Load(const char* scene) { runtime.LoadSceneNow(scene); }
    // Runs frames of 1/60 s; the events pushed before are read in the first.
    void RunFrames(int frames);
    Picture Screenshot(int frames);
    void PushClick(int x, int y);
    void PushKey(SDL_Scancode key);
    void PushControllerButton(SDL_GameControllerButton button);

    Runtime runtime;
    std::unique_ptr<GameWindow> window;
};

}  // namespace Engine::Testing
