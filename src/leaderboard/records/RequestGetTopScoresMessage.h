#pragma once

#include "leaderboard/records/RecordTypes.h"

#include <cstdint>
#include <utility>

namespace Com::Quarnel::Tallyo::Request {

// A top list of one board: a month of a year, or all time when both are 0.
class RequestGetTopScoresMessage {
public:
    std::int16_t Year = 0;
    std::uint8_t Month = 0;
    Text Board;

    RequestGetTopScoresMessage() = default;
    RequestGetTopScoresMessage(std::int16_t year, std::uint8_t month, Text board)
        : Year(year), Month(month), Board(std::move(board)) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &RequestGetTopScoresMessage::Year),
                  ps::Key(1, &RequestGetTopScoresMessage::Month),
                  ps::Key(2, &RequestGetTopScoresMessage::Board));
};

}  // namespace Com::Quarnel::Tallyo::Request
