#pragma once

#include <chrono>

namespace Engine {

// Holds the loop to a frame rate: waits out what is left of each frame's share of a second.
// It sleeps for most of the wait and spins for the last moment, since sleeps overshoot.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Seconds since the previous call (0 on the first), at most MaxFrameSeconds so that a
    // stall (a dragged window, a debugger) does not hand the game one giant frame.
    double BeginFrame();
    void WaitForNextFrame(double framesPerSecond);

    static constexpr double MaxFrameSeconds = 0.25;

private:
    Clock::time_point frameStart{};
    bool started = false;
};

}  // namespace Engine
