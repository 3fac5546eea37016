#pragma once

#include "leaderboard/records/RecordTypes.h"

#include <utility>

namespace Com::Quarnel::Tallyo::DTO {

// One row of a public top list; GameSessionId names the run for replay.
class TallyoPublicResult {
public:
    Guid GameSessionId;
    Text UserName;
    float Score = 0;
    DateTime StartTime;

    TallyoPublicResult() = default;
    TallyoPublicResult(Guid gameSessionId, Text userName, float score, DateTime startTime)
        : GameSessionId(gameSessionId),
          UserName(std::move(userName)),
          Score(score),
          StartTime(startTime) {}
    // The board is implied by the list the row belongs to, so the row does not keep it.
    TallyoPublicResult(Guid gameSessionId, Text userName, const Text& /*boardName*/, float score,
                       DateTime startTime)
        : TallyoPublicResult(gameSessionId, std::move(userName), score, startTime) {}

    static constexpr auto PackrelSerializer = ps::Class(
        ps::Key(0, &TallyoPublicResult::GameSessionId), ps::Key(1, &TallyoPublicResult::UserName),
        ps::Key(2, &TallyoPublicResult::Score), ps::Key(3, &TallyoPublicResult::StartTime));
};

}  // namespace Com::Quarnel::Tallyo::DTO
