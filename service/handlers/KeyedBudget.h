#pragma once

#include "toolbox/serialization/DateTime.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Orbvale::Service::Handlers {

using Com::Quarnel::PackrelToolbox::Serialization::DateTime;
using Com::Quarnel::PackrelToolbox::Serialization::TimeSpan;

// A token bucket for each key (a peer address, a connection): Burst tokens at first, refilled
// at Burst per Period, never above Burst. Safe to use from any number of threads.
class KeyedBudget {
public:
    struct Rule {
        double Burst = 1;
        TimeSpan Period = std::chrono::minutes(1);
    };

    // At most maxKeys keys are tracked; when all of them are spent, new keys are refused rather
    // than an old one forgotten, which would hand its holder a fresh budget.
    explicit KeyedBudget(Rule rule, std::size_t maxKeys = 100'000);

    // True, taking cost tokens, when the key has them at now.
    bool TryTake(const std::string& key, DateTime now, double cost = 1);

private:
    struct Bucket {
        double Tokens = 0;
        std::int64_t UpdatedTicks = 0;
    };
    double Refilled(const Bucket& bucket, DateTime now) const;
    void ForgetFullBuckets(DateTime now);

    const Rule rule;
    const std::size_t maxKeys;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};

}  // namespace Orbvale::Service::Handlers
