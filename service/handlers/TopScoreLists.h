#pragma once

#include "service/handlers/ListPeriod.h"
#include "service/storage/LeaderboardStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orbvale::Service::Handlers {

// The public top lists: each player's best listed run on a board, fastest first. A list is
// read from the store once and then served from memory for as long as the store's version of it
// stays the same, because top lists are asked for far more often than they change. The version
// is the store's, so a run listed through any process that shares the store is seen by all.
class TopScoreLists {
public:
    static constexpr int MaxRows = 100;
    static_assert(MaxRows <= Storage::LeaderboardStore::VersionedRows);

    explicit TopScoreLists(Storage::LeaderboardStore& store);

    // The serialized list record (GetPublicTopResult) for a board and period.
    std::shared_ptr<const std::vector<std::uint8_t>> PublicList(std::string_view board,
                                                                ListPeriod period);
    // The place a score would take among the other players' best runs (1-based), or 0 when it
    // would lie beyond 255.
    std::uint8_t PlaceOf(std::string_view board, ListPeriod period, float score,
                         const Storage::Guid& player);

private:
    struct CachedList {
        std::shared_ptr<const std::vector<std::uint8_t>> Serialized;
        // The store's version of the list, read before its rows.
        std::int64_t Version = 0;
    };
    using ListName = std::pair<std::string, Storage::ListKey>;

    Storage::LeaderboardStore& store;
    std::mutex mutex;
    std::map<ListName, CachedList, std::less<>> lists;
};

}  // namespace Orbvale::Service::Handlers
