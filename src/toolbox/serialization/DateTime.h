#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ratio>
#include <string>

namespace Com::Quarnel::PackrelToolbox::Serialization {

// A span of time in 100-nanosecond ticks; std::chrono durations convert into it.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

enum class DateTimeKind : std::int32_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : std::int32_t {
    Sunday = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6
};

// A point in time as 100-nanosecond ticks since 0001-01-01 00:00:00 in the proleptic
// Gregorian calendar, valid up to 9999-12-31 23:59:59.9999999. The kind says whether the
// clock reading is UTC, local or unspecified; it takes no part in comparisons and is not
// stored by the serializer.
class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    constexpr DateTime() = default;
    // Throws std::out_of_range for ticks outside 0 to MaxTicks.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Throws std::out_of_range for a field outside its calendar range.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime UtcNow();
    static DateTime Now();
    static constexpr DateTime MinValue() { return DateTime{}; }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    std::int64_t Ticks() const { return ticks; }
    DateTimeKind Kind() const { return kind; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfYear() const;
    enum DayOfWeek DayOfWeek() const;
    DateTime Date() const;
    TimeSpan TimeOfDay() const;

    // All additions throw std::out_of_range when the result leaves the valid range.
    DateTime Add(TimeSpan span) const;
    DateTime AddDays(double days) const;
    DateTime AddHours(double hours) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMilliseconds(double milliseconds) const;
    // Keeps the time of day and clamps the day to the length of the target month.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    // Conversions through the system's time zone; a value of the target kind is returned as
    // it is, and an unspecified one is taken to be of the other kind.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // "yyyy-MM-ddTHH:mm:ss.fffffff", with a trailing "Z" for UTC.
    std::string ToString() const;

    friend bool operator==(const DateTime& left, const DateTime& right) {
        return left.ticks == right.ticks;
    }
    friend auto operator<=>(const DateTime& left, const DateTime& right) {
        return left.ticks <=> right.ticks;
    }
    friend DateTime operator+(const DateTime& time, TimeSpan span) { return time.Add(span); }
    friend DateTime operator-(const DateTime& time, TimeSpan span) { return time.Add(-span); }
    friend TimeSpan operator-(const DateTime& left, const DateTime& right) {
        return TimeSpan(left.ticks - right.ticks);
    }

private:
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

}  // namespace Com::Quarnel::PackrelToolbox::Serialization

template <>
struct std::hash<Com::Quarnel::PackrelToolbox::Serialization::DateTime> {
    std::size_t operator()(
        const Com::Quarnel::PackrelToolbox::Serialization::DateTime& time) const {
        return std::hash<std::int64_t>{}(time.Ticks());
    }
};
