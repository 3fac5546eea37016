/*
 * Describes one leaderboard as a serializable record, adding its two names and region to the
 * payload and state inherited from DTO.
 */
#pragma once

#include "leaderboard/records/DTO.h"
#include "leaderboard/records/IRegion.h"
#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/Status.h"

#include <cstdint>
#include <utility>

namespace Com::Quarnel::Tallyo::DTO {

// A leaderboard; BoardName is the level's scene name.
class Board : public DTO, public IRegion {
public:
    Text DisplayName;
    Text BoardName;
    std::int32_t Region = 0;

    Board() = default;
    // The board name comes first here, while DisplayName is declared first. Both are Text, so
    // swapped arguments would still compile.
    Board(Text boardName, Text displayName, std::int32_t region, Bytes data,
          Tallyo::DTO::Status status)
        : DTO(std::move(data), status),
          DisplayName(std::move(displayName)),
          BoardName(std::move(boardName)),
          Region(region) {}

    std::int32_t GetRegion() const override { return Region; }
    void SetRegion(std::int32_t region) override { Region = region; }

    // Keys continue at 2 because DTO already takes 0 and 1.
    static constexpr auto PackrelSerializer =
        ps::Class(ps::Base<DTO>(), ps::Key(2, &Board::DisplayName), ps::Key(3, &Board::BoardName),
                  ps::Key(4, &Board::Region));
};

}  // namespace Com::Quarnel::Tallyo::DTO
