#pragma once

#include <cstdint>

namespace Com::Quarnel::Tallyo::DTO {

// State of a stored record, above all of an uploaded run. The values are fixed by the protocol.
enum class Status : std::int32_t {
    New = 0,
    CanBeSaved = 1,
    Saved = 2,
    Verifying = 3,
    Invalid = 4,
    Valid = 5,
    Custom1 = 6,
    Custom2 = 7,
};

}  // namespace Com::Quarnel::Tallyo::DTO
