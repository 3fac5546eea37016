/*
 * Meters mail from memory with two records of send times, one over all addresses and one per
 * address, both guarded by one mutex. Allows and TryReserve drop entries that are too old before
 * they compare counts with the limits, while Count only appends. Since the times live in this
 * object, a restart begins with empty counts.
 */
#include "service/mail/SendingLimit.h"

#include <iterator>

namespace Orbvale::Service::Mail {

namespace {

constexpr std::int64_t HourTicks = TimeSpan(std::chrono::hours(1)).count();

}  // namespace

SendingLimit::SendingLimit(Settings limits) : settings(limits) {}

// Stops at the first recent entry, which relies on times being appended in order. A message sent
// exactly an hour ago no longer counts.
void SendingLimit::DropOlderThanAnHour(Times& times, DateTime now) {
    while (!times.empty() && times.front() <= now.Ticks() - HourTicks) times.pop_front();
}

bool SendingLimit::AllowsLocked(const std::string& address, DateTime now) {
    DropOlderThanAnHour(all, now);
    if (all.size() >= settings.PerHour) return false;
    // The addresses mailed within the hour are at most PerHour: the map stays that small.
    if (byAddress.size() > settings.PerHour) {
        for (auto entry = byAddress.begin(); entry != byAddress.end();) {
            DropOlderThanAnHour(entry->second, now);
            entry = entry->second.empty() ? byAddress.erase(entry) : std::next(entry);
        }
    }
    const auto found = byAddress.find(address);
    if (found == byAddress.end()) return true;
    Times& times = found->second;
    DropOlderThanAnHour(times, now);
    // With a one-minute interval, a message 59 seconds after the last is refused and one after 60
    // seconds passes.
    return times.size() < settings.PerAddressPerHour &&
           (times.empty() || now.Ticks() - times.back() >= settings.PerAddressInterval.count());
}

bool SendingLimit::Allows(const std::string& address, DateTime now) {
    const std::lock_guard lock(mutex);
    return AllowsLocked(address, now);
}

void SendingLimit::Count(const std::string& address, DateTime now) {
    const std::lock_guard lock(mutex);
    byAddress[address].push_back(now.Ticks());
    all.push_back(now.Ticks());
}

bool SendingLimit::TryReserve(const std::string& address, DateTime now) {
    const std::lock_guard lock(mutex);
    // Check and count share one lock, so two threads cannot both take the last free place.
    if (!AllowsLocked(address, now)) return false;
    byAddress[address].push_back(now.Ticks());
    all.push_back(now.Ticks());
    return true;
}

}  // namespace Orbvale::Service::Mail
