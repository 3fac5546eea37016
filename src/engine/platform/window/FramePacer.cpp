/*
 * Measures the time between frames and waits until the next is due, counted from the last
 * BeginFrame.
 */
#include "engine/platform/window/FramePacer.h"

#include <algorithm>
#include <thread>

namespace Engine {

double FramePacer::BeginFrame() {
    const Clock::time_point now = Clock::now();
    const double elapsed = started ? std::chrono::duration<double>(now - frameStart).count() : 0.0;
    frameStart = now;
    started = true;
    return std::min(elapsed, MaxFrameSeconds);
}

void FramePacer::WaitForNextFrame(double framesPerSecond) {
    if (!(framesPerSecond > 0.0)) return;
    // At 50 frames per second a frame is due 20 ms after its start; work that took 15 ms leaves a
    // wait of 5 ms.
    const auto due = frameStart + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / framesPerSecond));
    constexpr auto spinMargin = std::chrono::milliseconds(1);
    if (due - Clock::now() > spinMargin) std::this_thread::sleep_until(due - spinMargin);
    while (Clock::now() < due) std::this_thread::yield();
}

}  // namespace Engine
