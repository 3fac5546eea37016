#include "service/mail/SendingLimit.h"

#include <iterator>

namespace Orbvale::Service::Mail {

namespace {

constexpr std::int64_t HourTicks = TimeSpan(std::chrono::hours(1)).count();

}  // namespace

SendingLimit::SendingLimit(Settings limits) : settings(limits) {}

void SendingLimit::DropOlderThanAnHour(Times& times, DateTime now) {
    while (!times.empty() && times.front() <= now.Ticks() - HourTicks) times.pop_front();
}

bool SendingLimit::TryReserve(const std::string& address, DateTime now) {
    const std::lock_guard lock(mutex);
    DropOlderThanAnHour(all, now);
    if (all.size() >= settings.PerHour) return false;
    // The addresses mailed within the hour are at most PerHour: the map stays that small.
    if (byAddress.size() > settings.PerHour) {
        for (auto entry = byAddress.begin(); entry != byAddress.end();) {
            DropOlderThanAnHour(entry->second, now);
            entry = entry->second.empty() ? byAddress.erase(entry) : std::next(entry);
        }
    }
    Times& times = byAddress[address];
    DropOlderThanAnHour(times, now);
    if (times.size() >= settings.PerAddressPerHour) return false;
    if (!times.empty() && now.Ticks() - times.back() < settings.PerAddressInterval.count()) {
        return false;
    }
    times.push_back(now.Ticks());
    all.push_back(now.Ticks());
    return true;
}

}  // namespace Orbvale::Service::Mail
