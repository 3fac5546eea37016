/*
 * Turns a moment, or a request's year and month, into the period a list covers: 2024 and 5 give
 * the key 202405, 0 and 0 the key 0.
 */
#include "service/handlers/ListPeriod.h"

namespace Orbvale::Service::Handlers {

ListPeriod ListPeriod::MonthOf(Storage::DateTime time) {
    return {static_cast<std::int16_t>(time.Year()), static_cast<std::uint8_t>(time.Month())};
}

std::optional<ListPeriod> ListPeriod::Requested(std::int16_t year, std::uint8_t month) {
    if (year == 0 && month == 0) return AllTime();
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    return ListPeriod{year, month};
}

}  // namespace Orbvale::Service::Handlers
