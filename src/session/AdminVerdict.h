#pragma once

#include "leaderboard/records/Status.h"
#include "run/GameState.h"

#include <string>

namespace Orbvale {

class AdminVerifyControls;

// The administrator's judgement of an uploaded run, with the reason for the operator's log.
struct AdminVerdict {
    Com::Quarnel::Tallyo::DTO::Status Verdict = Com::Quarnel::Tallyo::DTO::Status::Invalid;
    std::string Reason;

    static AdminVerdict Invalid(std::string reason);
};

// Judges a replay that has ended in state `end` after `replayedSeconds` of run time. The run is
// Valid only when every recorded position lay within the check's distance threshold of the
// replayed one, the replay reached the finish at the recording's last frame (within one step)
// and its time equals the claimed score within one fixed step.
AdminVerdict JudgeReplay(const AdminVerifyControls& check, GameState end, float replayedSeconds,
                         float claimedScore);

}  // namespace Orbvale
