#pragma once

#include "service/handlers/ListPeriod.h"
#include "service/storage/LeaderboardStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace Orbvale::Service::Handlers {

// The public top lists: each player's best listed run on a board, fastest first. A list is
// read from the store once and then served from memory until a newly listed run enters its
// rows, because top lists are asked for far more often than they change.
class TopScoreLists {
public:
    static constexpr int MaxRows = 100;

    explicit TopScoreLists(Storage::LeaderboardStore& store);

    // The serialized list record (GetPublicTopResult) for a board and period.
    std::shared_ptr<const std::vector<std::uint8_t>> PublicList(std::string_view board,
                                                                ListPeriod period);
    // The place a score would take among the other players' best runs (1-based), or 0 when it
    // would lie beyond 255.
    std::uint8_t PlaceOf(std::string_view board, ListPeriod period, float score,
                         const Storage::Guid& player);
    // Forgets the lists of the run's board that the newly listed run enters.
    void Listed(const Storage::StoredRun& run);

private:
    // Where a run ranks: faster first, then earlier start, then lower id.
    using Rank = std::tuple<float, Storage::DateTime, Storage::Guid>;
    struct CachedList {
        std::shared_ptr<const std::vector<std::uint8_t>> Serialized;
        // The last row's rank, and whether the list is full: a run ranking after it on a full
        // list changes nothing.
        Rank Last;
        bool Full = false;
    };
    struct BoardLists {
        // Counts listed runs, so that a list read while one was listed is not kept.
        std::uint64_t Generation = 0;
        std::map<Storage::ListKey, CachedList> Lists;
    };

    Storage::LeaderboardStore& store;
    std::mutex mutex;
    std::map<std::string, BoardLists, std::less<>> boards;
};

}  // namespace Orbvale::Service::Handlers
