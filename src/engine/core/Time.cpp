/*
 * Keeps scaled, unscaled and fixed-step clocks in whole nanoseconds and converts them to float
 * seconds only on reading. BeginFrame adds a frame's time; BeginFixedStep is then called until it
 * returns false, with each true paired with EndFixedStep, because GetTime and GetDeltaTime answer
 * differently in between.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

// Divides in double, so precision is lost only in the final narrowing to float.
float Seconds(std::int64_t nanoseconds) {
    return static_cast<float>(static_cast<double>(nanoseconds) / Time::NanosecondsPerSecond);
}

}  // namespace

float Time::GetTime() const {
    return Seconds(inFixedStep ? fixedStepStartNanoseconds : timeNanoseconds);
}

float Time::GetDeltaTime() const {
    return inFixedStep ? FixedDeltaTime : Seconds(deltaNanoseconds);
}

float Time::GetFixedTime() const {
    return Seconds(fixedStepStartNanoseconds);
}

float Time::GetUnscaledTime() const {
    return Seconds(unscaledTimeNanoseconds);
}

float Time::GetUnscaledDeltaTime() const {
    return Seconds(unscaledDeltaNanoseconds);
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f)
        throw std::invalid_argument("time scale must be a finite number of at least 0");
    timeScale = scale;
}

void Time::BeginFrame(double frameTimeSeconds) {
    if (!std::isfinite(frameTimeSeconds) || frameTimeSeconds < 0.0)
        throw std::invalid_argument("frame time must be a finite number of at least 0 seconds");
    ++frameCount;
    unscaledDeltaNanoseconds = std::llround(frameTimeSeconds * NanosecondsPerSecond);
    // Neither the time scale nor the cap applies here: a 1 s frame adds 1 s, while game time gains
    // at most 320 ms.
    unscaledTimeNanoseconds += unscaledDeltaNanoseconds;
    // Capping the scaled frame bounds the steps of one frame: the accumulator stays below one
    // step, so it can never hold more than MaxFixedStepsPerFrame after this frame's share.
    const double scaled = frameTimeSeconds * static_cast<double>(timeScale);
    deltaNanoseconds = std::min<std::int64_t>(std::llround(scaled * NanosecondsPerSecond),
                                              MaxFixedStepsPerFrame * FixedStepNanoseconds);
    timeNanoseconds += deltaNanoseconds;
}

bool Time::BeginFixedStep() {
    // After a first frame of 50 ms this accepts steps starting at 0 and 20 ms, then refuses with
    // 10 ms left over.
    if (timeNanoseconds - fixedClockNanoseconds < FixedStepNanoseconds) return false;
    fixedStepStartNanoseconds = fixedClockNanoseconds;
    fixedClockNanoseconds += FixedStepNanoseconds;
    inFixedStep = true;
    return true;
}

void Time::EndFixedStep() {
    inFixedStep = false;
    ++fixedStepCount;
}

}  // namespace Engine
