#pragma once

#include "toolbox/serialization/DateTime.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Orbvale::Service::Mail {

using Com::Quarnel::PackrelToolbox::Serialization::DateTime;
using Com::Quarnel::PackrelToolbox::Serialization::TimeSpan;

// How much mail the service sends: to one address at most one message a minute and a few an
// hour, and in all a bounded number an hour, so that nobody can make it mail an address of
// their choosing over and over, nor flood its mail server. The one place mail is metered.
class SendingLimit {
public:
    struct Settings {
        TimeSpan PerAddressInterval = std::chrono::minutes(1);
        std::size_t PerAddressPerHour = 5;
        std::size_t PerHour = 600;
    };

    explicit SendingLimit(Settings settings);

    // Whether one more message may go to the address at now.
    bool Allows(const std::string& address, DateTime now);
    // Counts a message sent to the address at now.
    void Count(const std::string& address, DateTime now);
    // Allows and Count as one step.
    bool TryReserve(const std::string& address, DateTime now);

private:
    bool AllowsLocked(const std::string& address, DateTime now);
    // Sending times within the last hour, oldest first.
    using Times = std::deque<std::int64_t>;
    static void DropOlderThanAnHour(Times& times, DateTime now);

    const Settings settings;
    std::mutex mutex;
    Times all;
    std::unordered_map<std::string, Times> byAddress;
};

}  // namespace Orbvale::Service::Mail
