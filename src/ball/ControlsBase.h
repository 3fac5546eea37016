#pragma once

#include "ball/ControlType.h"
#include "engine/core/Component.h"

namespace Orbvale {

class LocalPlayerInput;
class GameRun;

// A control scheme: fills in the input's pressure and brake in every fixed step of a live run.
class ControlsBase : public Engine::Component {
public:
    virtual ControlType TypeOfControl() const = 0;
    // The run starts with this scheme active.
    virtual void OnGameOn() = 0;

    void Awake() override;

protected:
    // Whether the run is live, the only time a scheme writes the input.
    bool IsGameOn() const;

    LocalPlayerInput* input = nullptr;
    GameRun* run = nullptr;
};

}  // namespace Orbvale
