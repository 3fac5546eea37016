#pragma once

#include "service/storage/StoredRecords.h"

namespace Orbvale::Service::Testing {

// A moment in UTC, the clock every stored time is on.
inline Storage::DateTime At(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0) {
    using Com::Quarnel::PackrelToolbox::Serialization::DateTimeKind;
    return Storage::DateTime(year, month, day, hour, minute, second, 0, DateTimeKind::Utc);
}

}  // namespace Orbvale::Service::Testing
