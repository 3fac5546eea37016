/*
 * Holds a run's result as plain values and ties its fields to serializer keys 0 to 6. The full
 * constructor moves the texts in and checks nothing, so an end before the start is kept as given.
 */
#pragma once

#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/Status.h"

#include <utility>

namespace Com::Quarnel::Tallyo::DTO {

// One finished run with its board and both ends of its clock.
class ScoreResult {
public:
    Guid GameSessionID;
    Text UserName;
    Text BoardName;
    float Score = 0;
    DateTime StartTime;
    DateTime EndTime;
    // The type is spelled with its namespace because the member has the same name and hides it
    // inside the class.
    Tallyo::DTO::Status Status = Tallyo::DTO::Status::New;

    ScoreResult() = default;
    ScoreResult(Guid gameSessionID, Text userName, Text boardName, float score, DateTime startTime,
                DateTime endTime, Tallyo::DTO::Status status)
        : GameSessionID(gameSessionID),
          UserName(std::move(userName)),
          BoardName(std::move(boardName)),
          Score(score),
          StartTime(startTime),
          EndTime(endTime),
          Status(status) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &ScoreResult::GameSessionID), ps::Key(1, &ScoreResult::UserName),
                  ps::Key(2, &ScoreResult::BoardName), ps::Key(3, &ScoreResult::Score),
                  ps::Key(4, &ScoreResult::StartTime), ps::Key(5, &ScoreResult::EndTime),
                  ps::Key(6, &ScoreResult::Status));
};

}  // namespace Com::Quarnel::Tallyo::DTO
