#pragma once

#include <cstdint>

namespace Com::Quarnel::Tallyo::DTO {

// The values are fixed by the protocol.
enum class TopScoreType : std::int32_t {
    None = 0,
    AllTime = 1,
    Month = 2,
    Year = 3,
    PersonalBest = 4,
};

}  // namespace Com::Quarnel::Tallyo::DTO
