#pragma once

#include "ball/ControlsBase.h"

#include <cstdint>

namespace Com::Quarnel::SharedData {
class SharedTrackSession;
}

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Replays a recorded run: hands the input the recorded frame of each fixed step, in order. Past
// the end of the recording the input keeps its last values.
class ViewReplyControls : public ControlsBase {
public:
    static void Register(Engine::ComponentRegistry& registry);

    ControlType TypeOfControl() const override { return ControlType::ViewReply; }
    // Takes the run of the session manager's view stage; any other stage is a std::logic_error.
    void OnGameOn() override;

    void FixedUpdate() override;

    std::int32_t GetFrameIndex() const { return frameIndex; }

private:
    std::int32_t frameIndex = 0;
    const Com::Quarnel::SharedData::SharedTrackSession* trackSession = nullptr;
};

}  // namespace Orbvale
