/*
 * Turns the outcome of a replay into a verdict with a readable reason. JudgeReplay applies its
 * tests in a fixed order, path, overrun, finish, step count and time, and the first that fails
 * supplies the reason, so Valid is reached only past all of them.
 */
#include "session/AdminVerdict.h"

#include "ball/AdminVerifyControls.h"
#include "engine/core/Time.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace Orbvale {

namespace {

using Com::Quarnel::Tallyo::DTO::Status;

// The run's clock adds the fixed step once per step in single precision; over the longest run
// that drifts by far less than this.
constexpr float ClockDrift = 1e-3f;

}  // namespace

AdminVerdict AdminVerdict::Invalid(std::string reason) {
    return {Status::Invalid, std::move(reason)};
}

AdminVerdict JudgeReplay(const AdminVerifyControls& check, GameState end, float replayedSeconds,
                         float claimedScore) {
    if (const auto step = check.GetFirstDeviatingFrame()) {
        return AdminVerdict::Invalid(fmt::format("left the recorded path at step {} of {}", *step,
                                                 check.GetRecordedFrames()));
    }
    if (check.HasOverrun()) {
        return AdminVerdict::Invalid(fmt::format("did not finish by the recording's end ({} steps)",
                                                 check.GetRecordedFrames()));
    }
    // AdminLoop calls this only after a finish or a fail, so any state but GameFinish is reported
    // as a fall.
    if (end != GameState::GameFinish) {
        return AdminVerdict::Invalid(fmt::format("fell off the course at step {} of {}",
                                                 check.GetFrameIndex(), check.GetRecordedFrames()));
    }
    // With 500 recorded steps, finishing at step 499, 500 or 501 passes and 502 does not.
    if (std::abs(check.GetFrameIndex() - check.GetRecordedFrames()) > 1) {
        return AdminVerdict::Invalid(fmt::format("finished at step {}, the recording holds {}",
                                                 check.GetFrameIndex(), check.GetRecordedFrames()));
    }
    // The finite test is needed for NaN, whose comparison with the tolerance is false and would
    // let the claim through.
    if (!std::isfinite(claimedScore) ||
        std::fabs(replayedSeconds - claimedScore) > Engine::Time::FixedDeltaTime + ClockDrift) {
        return AdminVerdict::Invalid(
            fmt::format("finished in {:.2f} s, claimed {:.2f} s", replayedSeconds, claimedScore));
    }
    return {Status::Valid,
            fmt::format("finished in {:.2f} s along the recorded path", replayedSeconds)};
}

}  // namespace Orbvale
