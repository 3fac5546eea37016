/*
 * Works out a bucket's balance only when it is looked at: no timer runs, and the tokens due are
 * derived from the time since the last update. TryTake holds the mutex from look-up to write-back,
 * which covers the two private helpers as well.
 */
#include "service/handlers/KeyedBudget.h"

#include <algorithm>

namespace Orbvale::Service::Handlers {

KeyedBudget::KeyedBudget(Rule budgetRule, std::size_t keys) : rule(budgetRule), maxKeys(keys) {}

double KeyedBudget::Refilled(const Bucket& bucket, DateTime now) const {
    // A clock set back refills nothing rather than draining the bucket.
    const double elapsed =
        static_cast<double>(std::max<std::int64_t>(0, now.Ticks() - bucket.UpdatedTicks));
    // A Burst of 30 per minute gives back one token every two seconds.
    const double perTick = rule.Burst / static_cast<double>(rule.Period.count());
    return std::min(rule.Burst, bucket.Tokens + elapsed * perTick);
}

void KeyedBudget::ForgetFullBuckets(DateTime now) {
    // A full bucket holds nothing a new one would not.
    std::erase_if(buckets,
                  [&](const auto& entry) { return Refilled(entry.second, now) >= rule.Burst; });
}

bool KeyedBudget::TryTake(const std::string& key, DateTime now, double cost) {
    const std::lock_guard lock(mutex);
    auto found = buckets.find(key);
    if (found == buckets.end()) {
        if (buckets.size() >= maxKeys) ForgetFullBuckets(now);
        if (buckets.size() >= maxKeys) return false;
        found = buckets.emplace(key, Bucket{rule.Burst, now.Ticks()}).first;
    }
    Bucket& bucket = found->second;
    const double tokens = Refilled(bucket, now);
    bucket.UpdatedTicks = std::max(bucket.UpdatedTicks, now.Ticks());
    // A refusal takes nothing but must still store the refill, as UpdatedTicks has already moved
    // on.
    if (tokens < cost) {
        bucket.Tokens = tokens;
        return false;
    }
    bucket.Tokens = tokens - cost;
    return true;
}

}  // namespace Orbvale::Service::Handlers
