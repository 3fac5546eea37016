#pragma once

#include "toolbox/serialization/DateTime.h"

#include <chrono>
#include <stdexcept>

namespace Com::Quarnel::PackrelToolbox::Serialization {

// A clock reading together with its offset from UTC in whole minutes.
class DateTimeOffset {
public:
    DateTimeOffset() = default;
    static constexpr std::chrono::minutes MaxOffset = std::chrono::hours(14);

    // clockReading is the local clock, clockReading − offsetFromUtc the UTC time. Throws
    // std::out_of_range for an offset beyond ±14 hours.
    DateTimeOffset(DateTime clockReading, std::chrono::minutes offsetFromUtc)
        : clockTime(clockReading.Ticks()), offset(offsetFromUtc) {
        if (offset > MaxOffset || offset < -MaxOffset) {
            throw std::out_of_range("Offset must be within 14 hours of UTC");
        }
    }

    DateTime ClockDateTime() const { return clockTime; }
    std::chrono::minutes Offset() const { return offset; }
    // Throws std::out_of_range when the UTC time falls outside the valid range.
    DateTime UtcDateTime() const {
        return DateTime((clockTime - offset).Ticks(), DateTimeKind::Utc);
    }

    // Equal when they name the same instant, whatever their offsets.
    friend bool operator==(const DateTimeOffset& left, const DateTimeOffset& right) {
        return left.UtcTicks() == right.UtcTicks();
    }

private:
    std::int64_t UtcTicks() const { return clockTime.Ticks() - TimeSpan(offset).count(); }

    DateTime clockTime;
    std::chrono::minutes offset{0};
};

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
