#pragma once

namespace Orbvale {

// The recording of a played run, written by the control schemes the player steers with.
class RunRecorder {
public:
    virtual ~RunRecorder() = default;

    // Called once per fixed step while the run is live, after the scheme set that step's input.
    // A recording that reaches its frame limit ends the run as a failed one.
    virtual void AddTrackSessionFrame() = 0;

protected:
    RunRecorder() = default;
    RunRecorder(const RunRecorder&) = default;
    RunRecorder& operator=(const RunRecorder&) = default;
};

}  // namespace Orbvale
