#pragma once

#include "toolbox/serialization/DateTime.h"

namespace Orbvale::Service::Handlers {

using Com::Quarnel::PackrelToolbox::Serialization::DateTime;

// The service's sense of the current UTC time; tests set their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
};

class SystemClock : public Clock {
public:
    DateTime Now() const override { return DateTime::UtcNow(); }
};

}  // namespace Orbvale::Service::Handlers
