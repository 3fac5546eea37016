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
// read from the store once and then served from memory until a run on its board is found
// honest, because top lists are asked for far more often than they change.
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
    // Forgets the lists of a board whose runs changed.
    void Changed(std::string_view board);

private:
    using PeriodKey = std::pair<std::int16_t, std::uint8_t>;
    struct BoardLists {
        std::uint64_t Generation = 0;
        std::map<PeriodKey, std::shared_ptr<const std::vector<std::uint8_t>>> Lists;
    };

    Storage::LeaderboardStore& store;
    std::mutex mutex;
    std::map<std::string, BoardLists, std::less<>> boards;
};

}  // namespace Orbvale::Service::Handlers
