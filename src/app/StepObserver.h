#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "run/records/TrackSession.h"

#include <cstdint>
#include <memory>

namespace Orbvale {

class SessionManager;

// Watches a headless run step by step: counts the live steps and, for a replay, measures how
// far the ball lies from where the recording says it was in the same step. Made after every
// other object of the level, so it looks at each step after the input and the ball have acted
// and before physics moves the ball, which is when the recording took its positions.
class StepObserver : public Engine::Component {
public:
    StepObserver(SessionManager& session,
                 std::shared_ptr<const Com::Quarnel::SharedData::TrackSession> reference);

    std::int32_t GetSteps() const { return steps; }
    float GetMaxDeviation() const { return maxDeviation; }

    void FixedUpdate() override;

private:
    SessionManager& session;
    std::shared_ptr<const Com::Quarnel::SharedData::TrackSession> reference;
    std::int32_t steps = 0;
    float maxDeviation = 0.0f;
};

}  // namespace Orbvale
