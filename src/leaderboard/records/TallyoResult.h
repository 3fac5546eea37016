/*
 * Holds a list row as plain values and ties its fields to serializer keys 0 to 7. Unlike the
 * public row, it keeps the board name, the status and a month and year next to the start time.
 */
#pragma once

#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/Status.h"

#include <cstdint>
#include <utility>

namespace Com::Quarnel::Tallyo::DTO {

// One row of a player-specific list.
class TallyoResult {
public:
    Guid GameSessionID;
    Text UserName;
    Text BoardName;
    float Score = 0;
    DateTime StartTime;
    // Month and Year are stored as passed: the constructor neither derives them from StartTime nor
    // compares them with it. A default-made row has 0, which is no calendar month.
    std::uint8_t Month = 0;
    std::int16_t Year = 0;
    Tallyo::DTO::Status Status = Tallyo::DTO::Status::New;

    TallyoResult() = default;
    TallyoResult(Guid gameSessionID, Text userName, Text boardName, float score, DateTime startTime,
                 std::uint8_t month, std::int16_t year, Tallyo::DTO::Status status)
        : GameSessionID(gameSessionID),
          UserName(std::move(userName)),
          BoardName(std::move(boardName)),
          Score(score),
          StartTime(startTime),
          Month(month),
          Year(year),
          Status(status) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &TallyoResult::GameSessionID), ps::Key(1, &TallyoResult::UserName),
                  ps::Key(2, &TallyoResult::BoardName), ps::Key(3, &TallyoResult::Score),
                  ps::Key(4, &TallyoResult::StartTime), ps::Key(5, &TallyoResult::Month),
                  ps::Key(6, &TallyoResult::Year), ps::Key(7, &TallyoResult::Status));
};

}  // namespace Com::Quarnel::Tallyo::DTO
