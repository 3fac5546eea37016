#pragma once

#include "service/storage/StoredRecords.h"

#include <cstdint>
#include <optional>

namespace Orbvale::Service::Handlers {

// The runs a top list covers: all time, or those that started in one calendar month in UTC.
struct ListPeriod {
    std::int16_t Year = 0;
    std::uint8_t Month = 0;

    static ListPeriod AllTime() { return {}; }
    static ListPeriod MonthOf(Storage::DateTime time);
    // Year 0 with month 0 is all time; otherwise a month 1 to 12 of a year 1 to 9999. Nothing
    // for any other pair.
    static std::optional<ListPeriod> Requested(std::int16_t year, std::uint8_t month);

    // The store's key for the list.
    Storage::ListKey Key() const { return Year * 100 + Month; }

    friend bool operator==(const ListPeriod&, const ListPeriod&) = default;
};

}  // namespace Orbvale::Service::Handlers
