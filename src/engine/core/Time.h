#pragma once

#include <cstdint>

namespace Engine {

// The engine's clocks. Game time advances by the frame time multiplied by the time scale; the
// fixed-step clock follows it in steps of exactly FixedDeltaTime. Clocks count whole
// nanoseconds, so equal frame times always give the same steps.
class Time {
public:
    static constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;
    // The length of the fixed step: written here once, the other forms derive from it.
    static constexpr std::int64_t FixedStepNanoseconds = 20'000'000;
    // The fixed step in seconds as a frame time: a frame of exactly this length runs one step.
    static constexpr double FixedStepSeconds =
        static_cast<double>(FixedStepNanoseconds) / static_cast<double>(NanosecondsPerSecond);
    static constexpr float FixedDeltaTime = static_cast<float>(FixedStepSeconds);
    // A frame runs at most this many fixed steps; a longer stall slows game time instead.
    static constexpr int MaxFixedStepsPerFrame = 16;

    // Seconds of game time since start-up; inside a fixed step, the time at that step's start.
    float GetTime() const;
    // Seconds of game time of this frame; inside a fixed step, FixedDeltaTime.
    float GetDeltaTime() const;
    float GetFixedDeltaTime() const { return FixedDeltaTime; }
    // Time at the start of the current (or, between steps, the latest) fixed step.
    float GetFixedTime() const;
    float GetUnscaledTime() const;
    float GetUnscaledDeltaTime() const;
    float GetTimeScale() const { return timeScale; }
    // 0 stops fixed steps and timed waits; negative or non-finite values are refused
    // (std::invalid_argument).
    void SetTimeScale(float scale);
    // Frames begun since start-up; the first frame is 1.
    std::int64_t GetFrameCount() const { return frameCount; }
    // Fixed steps run since start-up.
    std::int64_t GetFixedStepCount() const { return fixedStepCount; }
    bool InFixedStep() const { return inFixedStep; }

    std::int64_t GetTimeNanoseconds() const { return timeNanoseconds; }

private:
    friend class Runtime;

    void BeginFrame(double frameTimeSeconds);
    // Begins the next fixed step if the accumulated game time holds one.
    bool BeginFixedStep();
    void EndFixedStep();

    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    std::int64_t timeNanoseconds = 0;
    std::int64_t deltaNanoseconds = 0;
    std::int64_t unscaledTimeNanoseconds = 0;
    std::int64_t unscaledDeltaNanoseconds = 0;
    std::int64_t fixedStepStartNanoseconds = 0;
    std::int64_t fixedClockNanoseconds = 0;  // end of the latest step; time minus this is the
                                             // accumulator, always below one step
    bool inFixedStep = false;
};

}  // namespace Engine
