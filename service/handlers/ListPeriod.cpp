#include "service/handlers/ListPeriod.h"

namespace Orbvale::Service::Handlers {

namespace {

using Com::Quarnel::PackrelToolbox::Serialization::DateTimeKind;

}  // namespace

ListPeriod ListPeriod::MonthOf(Storage::DateTime time) {
    return {static_cast<std::int16_t>(time.Year()), static_cast<std::uint8_t>(time.Month())};
}

std::optional<ListPeriod> ListPeriod::Requested(std::int16_t year, std::uint8_t month) {
    if (year == 0 && month == 0) return AllTime();
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    return ListPeriod{year, month};
}

Storage::StartTimeRange ListPeriod::StartTimes() const {
    if (Month == 0) return {Storage::DateTime::MinValue(), Storage::DateTime::MaxValue()};
    const Storage::DateTime first(Year, Month, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    // The last month has no following one within the calendar; its end is the end of time.
    if (Year == 9999 && Month == 12) return {first, Storage::DateTime::MaxValue()};
    return {first, first.AddMonths(1)};
}

}  // namespace Orbvale::Service::Handlers
