/*
 * Converts between a tick count and calendar fields and does date arithmetic on the ticks. The
 * calendar getters divide the ticks down to a day number, which DateOfDay splits into a date;
 * DayOfDate is its inverse and serves the field constructor and AddMonths. Adding a span or a
 * fractional amount is computed in long double and goes through CheckedTicks before narrowing, so
 * a result out of range throws instead of overflowing. Conversions to and from local time look up
 * the system's offset for an instant.
 */
#include "toolbox/serialization/DateTime.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace Com::Quarnel::PackrelToolbox::Serialization {

namespace {

// 719,162 days from 0001-01-01 to 1970-01-01, times 864,000,000,000 ticks per day.
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
constexpr std::int64_t DaysPer400Years = 146'097;
constexpr std::int64_t DaysPer100Years = 36'524;
constexpr std::int64_t DaysPer4Years = 1'461;
constexpr std::int64_t DaysPerYear = 365;

// Entry m - 1 holds the days before month m, and entry 12 the length of the year, so differences
// of neighbours give month lengths.
constexpr std::array<int, 13> DaysToMonth365{0,   31,  59,  90,  120, 151, 181,
                                             212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> DaysToMonth366{0,   31,  60,  91,  121, 152, 182,
                                             213, 244, 274, 305, 335, 366};

const std::array<int, 13>& DaysToMonth(int year) {
    return DateTime::IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
}

// The condition is negated so that NaN, which fails every comparison, throws as well. The test
// must precede the cast, because converting an out-of-range floating value to an integer is
// undefined.
std::int64_t CheckedTicks(long double ticks) {
    if (!(ticks >= 0 && ticks <= static_cast<long double>(DateTime::MaxTicks))) {
        throw std::out_of_range("The date-time falls outside 0001-01-01 to 9999-12-31");
    }
    return static_cast<std::int64_t>(ticks);
}

struct CalendarDate {
    int Year;
    int Month;
    int Day;
    int DayOfYear;
};

// Splits a day count since 0001-01-01 into 400-, 100-, 4- and 1-year cycles; the last year of
// a 4-year cycle, and of the 100-year cycles only the last of four, is a leap year.
CalendarDate DateOfDay(std::int64_t day) {
    const std::int64_t cycles400 = day / DaysPer400Years;
    day -= cycles400 * DaysPer400Years;
    std::int64_t cycles100 = day / DaysPer100Years;
    // The last day of a 400-year cycle would otherwise start a fifth century: day 146,096 / 36,524
    // is 4. With 3 it goes on as day 36,524 of the fourth century, and the same correction for
    // years below leads to 0400-12-31.
    if (cycles100 == 4) cycles100 = 3;
    day -= cycles100 * DaysPer100Years;
    const std::int64_t cycles4 = day / DaysPer4Years;
    day -= cycles4 * DaysPer4Years;
    std::int64_t years = day / DaysPerYear;
    if (years == 4) years = 3;
    day -= years * DaysPerYear;
    const int year = static_cast<int>(cycles400 * 400 + cycles100 * 100 + cycles4 * 4 + years + 1);
    const auto& toMonth = DaysToMonth(year);
    // The remaining day is below the length of the year, so the scan stops at month 12 at the
    // latest.
    int month = 1;
    while (toMonth[static_cast<std::size_t>(month)] <= day) ++month;
    const int dayOfYear = static_cast<int>(day);
    return {year, month, dayOfYear - toMonth[static_cast<std::size_t>(month - 1)] + 1,
            dayOfYear + 1};
}

// Counts 365 days per earlier year plus their leap days. For 2000-03-01 that is 1999 * 365 + 499 -
// 19 + 4 = 730,119, then 60 days before March, giving day 730,179. The month must already be
// valid, as it indexes the table.
std::int64_t DayOfDate(int year, int month, int day) {
    const std::int64_t previousYears = year - 1;
    return previousYears * 365 + previousYears / 4 - previousYears / 100 + previousYears / 400 +
           DaysToMonth(year)[static_cast<std::size_t>(month - 1)] + day - 1;
}

// The offset of the system's local time from UTC at the given UTC instant.
std::int64_t LocalOffsetTicks(std::int64_t utcTicks) {
    const std::time_t seconds =
        static_cast<std::time_t>((utcTicks - UnixEpochTicks) / DateTime::TicksPerSecond);
    std::tm local{};
    // If the system cannot convert the instant, local time is treated as equal to UTC.
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::TicksPerSecond;
}

}  // namespace

DateTime::DateTime(std::int64_t tickCount, DateTimeKind timeKind)
    : ticks(tickCount), kind(timeKind) {
    if (tickCount < 0 || tickCount > MaxTicks) {
        throw std::out_of_range("Ticks fall outside 0001-01-01 to 9999-12-31");
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind timeKind)
    : kind(timeKind) {
    // The month is tested before DaysInMonth is called with it, and the year before any date
    // arithmetic. A leap second, 60, is rejected.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        throw std::out_of_range("Calendar field out of range");
    }
    ticks = DayOfDate(year, month, day) * TicksPerDay +
            ((hour * 60 + minute) * 60 + second) * TicksPerSecond +
            millisecond * TicksPerMillisecond;
}

DateTime DateTime::UtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // The system clock counts from 1970, so the epoch shift comes first; anything finer than a
    // tick is cut off.
    return DateTime(UnixEpochTicks + std::chrono::duration_cast<TimeSpan>(sinceEpoch).count(),
                    DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw std::out_of_range("Month out of range");
    const auto& toMonth = DaysToMonth(year);
    // February of a leap year gives 60 - 31 = 29.
    return toMonth[static_cast<std::size_t>(month)] - toMonth[static_cast<std::size_t>(month - 1)];
}

int DateTime::Year() const {
    return DateOfDay(ticks / TicksPerDay).Year;
}
int DateTime::Month() const {
    return DateOfDay(ticks / TicksPerDay).Month;
}
int DateTime::Day() const {
    return DateOfDay(ticks / TicksPerDay).Day;
}
int DateTime::DayOfYear() const {
    return DateOfDay(ticks / TicksPerDay).DayOfYear;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks / (TicksPerSecond * 3600) % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks / (TicksPerSecond * 60) % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks / TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ticks / TicksPerMillisecond % 1000);
}

// Adding 1 maps day 0 to Monday = 1, and day 6 wraps to Sunday = 0.
enum DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<enum DayOfWeek>((ticks / TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
    return DateTime(ticks - ticks % TicksPerDay, kind);
}
TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(ticks % TicksPerDay);
}

DateTime DateTime::Add(TimeSpan span) const {
    // Summing in long double keeps a very large span from overflowing 64-bit integers before the
    // range check.
    return DateTime(CheckedTicks(static_cast<long double>(ticks) + span.count()), kind);
}

// Like the hour, minute and second forms, this scales to milliseconds and shares their rounding:
// 1.5 days become 129,600,000 ms, while 0.000000001 days round to nothing.
DateTime DateTime::AddDays(double days) const {
    return AddMilliseconds(days * 86'400'000.0);
}
DateTime DateTime::AddHours(double hours) const {
    return AddMilliseconds(hours * 3'600'000.0);
}
DateTime DateTime::AddMinutes(double minutes) const {
    return AddMilliseconds(minutes * 60'000.0);
}
DateTime DateTime::AddSeconds(double seconds) const {
    return AddMilliseconds(seconds * 1'000.0);
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
    // Fractions are rounded to whole milliseconds.
    const long double whole = std::round(static_cast<long double>(milliseconds));
    // Halves round away from zero, so 0.5 ms adds 10,000 ticks. Infinite and NaN amounts reach
    // CheckedTicks and throw there.
    return DateTime(CheckedTicks(ticks + whole * TicksPerMillisecond), kind);
}

DateTime DateTime::AddMonths(int months) const {
    const CalendarDate date = DateOfDay(ticks / TicksPerDay);
    // Months are numbered from year 0, so index 12 is January of year 1. Adding 1 month to
    // 2024-01-31 gives 24,289, which splits into year 2024 and remainder 1, February; the day is
    // then clamped to 29. The wide type keeps a large month count from overflowing.
    const long long monthIndex = static_cast<long long>(date.Year) * 12 + (date.Month - 1) + months;
    if (monthIndex < 12 || monthIndex >= 10000LL * 12) {
        throw std::out_of_range("The date-time falls outside 0001-01-01 to 9999-12-31");
    }
    const int year = static_cast<int>(monthIndex / 12);
    const int month = static_cast<int>(monthIndex % 12) + 1;
    const int day = std::min(date.Day, DaysInMonth(year, month));
    return DateTime(DayOfDate(year, month, day) * TicksPerDay + ticks % TicksPerDay, kind);
}

DateTime DateTime::AddYears(int years) const {
    // Bounding the years first keeps the multiplication by 12 within int; AddMonths makes the
    // exact range check. 2024-02-29 plus one year becomes 2025-02-28.
    if (years < -10000 || years > 10000) {
        throw std::out_of_range("The date-time falls outside 0001-01-01 to 9999-12-31");
    }
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    // The offset that applies is the one at the UTC instant, which the first guess finds
    // except within an hour of a daylight-saving change.
    const std::int64_t guess = ticks - LocalOffsetTicks(ticks);
    // The first lookup reads the local clock as if it were UTC, the second uses the instant that
    // results. With a steady offset of +2 hours, 12:00 gives a guess of 10:00, and the result is
    // 10:00 UTC.
    return DateTime(CheckedTicks(static_cast<long double>(ticks) - LocalOffsetTicks(guess)),
                    DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    // One lookup is enough here, since the ticks are already taken as the UTC instant.
    return DateTime(CheckedTicks(static_cast<long double>(ticks) + LocalOffsetTicks(ticks)),
                    DateTimeKind::Local);
}

std::string DateTime::ToString() const {
    const CalendarDate date = DateOfDay(ticks / TicksPerDay);
    char text[40];
    // The fraction is the ticks within the second, padded to seven digits: 5 ms is 50,000 ticks
    // and prints as .0050000. Local and unspecified values both go without a suffix.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%s", date.Year,
                  date.Month, date.Day, Hour(), Minute(), Second(),
                  static_cast<long long>(ticks % TicksPerSecond),
                  kind == DateTimeKind::Utc ? "Z" : "");
    return text;
}

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
