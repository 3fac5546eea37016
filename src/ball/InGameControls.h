#pragma once

#include "ball/ControlsBase.h"

namespace Orbvale {

class RunRecorder;

// A scheme the player steers with: each of its steps ends by recording a frame of the run.
class InGameControls : public ControlsBase {
public:
    // Takes the session manager's play stage; any other stage is a std::logic_error.
    void OnGameOn() override;

    void FixedUpdate() override;

protected:
    // Sets the input for this step (only called while the run is live).
    virtual void SetInput() = 0;

private:
    RunRecorder* recorder = nullptr;
};

}  // namespace Orbvale
