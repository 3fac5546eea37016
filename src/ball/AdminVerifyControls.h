#pragma once

#include "ball/ControlsBase.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Com::Quarnel::SharedData {
class TrackSession;
}

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// The position check of an uploaded run: feeds the full recording's input back one frame per
// fixed step, as the replay scheme does, and compares where the ball is in each step with where
// the recording says it was. The check ends the replay (as a fall would) at the first step off
// the recorded path, and one step after the recording's last frame if the ball has not
// finished by then: nothing after either could make the run honest.
class AdminVerifyControls : public ControlsBase {
public:
    // World units a replayed position may lie from the recorded one.
    static constexpr float distanceThreshold = 0.01f;

    static void Register(Engine::ComponentRegistry& registry);

    ControlType TypeOfControl() const override { return ControlType::AdminVerify; }
    // Takes the run supplied to the level (SharedGameData::SuppliedRun); none is a
    // std::logic_error.
    void OnGameOn() override;

    void FixedUpdate() override;

    // Steps compared so far.
    std::int32_t GetFrameIndex() const { return frameIndex; }
    // The first step whose position lay further than the threshold from the recorded one.
    std::optional<std::int32_t> GetFirstDeviatingFrame() const { return firstDeviatingFrame; }
    // The largest distance between replayed and recorded positions so far.
    float GetMaxDeviation() const { return maxDeviation; }
    // The replay went on past the recording's end without finishing.
    bool HasOverrun() const { return overrun; }
    // Steps the recording holds; 0 before the run starts.
    std::int32_t GetRecordedFrames() const;
    // Every recorded step was replayed and none deviated.
    bool IsVerified() const;

private:
    std::int32_t frameIndex = 0;
    std::shared_ptr<const Com::Quarnel::SharedData::TrackSession> trackSession;
    std::optional<std::int32_t> firstDeviatingFrame;
    float maxDeviation = 0.0f;
    bool overrun = false;
};

}  // namespace Orbvale
