#include "service/handlers/TopScoreLists.h"

#include "leaderboard/records/GetPublicTopResult.h"
#include "toolbox/serialization/Serialization.h"

#include <limits>

namespace Orbvale::Service::Handlers {

namespace {

namespace DTO = Com::Quarnel::Tallyo::DTO;

}  // namespace

TopScoreLists::TopScoreLists(Storage::LeaderboardStore& runs) : store(runs) {}

std::shared_ptr<const std::vector<std::uint8_t>> TopScoreLists::PublicList(std::string_view board,
                                                                           ListPeriod period) {
    const Storage::ListKey key = period.Key();
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(mutex);
        auto& lists = boards[std::string(board)];
        if (const auto cached = lists.Lists.find(key); cached != lists.Lists.end()) {
            return cached->second.Serialized;
        }
        generation = lists.Generation;
    }

    const std::vector<Storage::TopRun> rows = store.TopRuns(board, key, MaxRows);
    DTO::GetPublicTopResult result;
    for (const Storage::TopRun& row : rows) {
        result.TallyoPublicResults.emplace_back(row.RunId, row.UserName, row.Score, row.StartTime);
    }
    CachedList list;
    list.Serialized = std::make_shared<const std::vector<std::uint8_t>>(
        Com::Quarnel::PackrelToolbox::Serialization::Serialize(result));
    list.Full = rows.size() >= static_cast<std::size_t>(MaxRows);
    if (!rows.empty()) list.Last = {rows.back().Score, rows.back().StartTime, rows.back().RunId};

    const std::lock_guard lock(mutex);
    // A run listed while the list was read may be missing from it: serve it once, keep nothing.
    auto& lists = boards[std::string(board)];
    if (lists.Generation == generation) lists.Lists.emplace(key, list);
    return list.Serialized;
}

std::uint8_t TopScoreLists::PlaceOf(std::string_view board, ListPeriod period, float score,
                                    const Storage::Guid& player) {
    constexpr std::int64_t LastPlace = std::numeric_limits<std::uint8_t>::max();
    const std::int64_t faster =
        store.CountPlayersFaster(board, period.Key(), score, player, LastPlace);
    const std::int64_t place = faster + 1;
    return place > LastPlace ? 0 : static_cast<std::uint8_t>(place);
}

void TopScoreLists::Listed(const Storage::StoredRun& run) {
    const Rank rank{run.Score, run.StartTime, run.Id};
    const std::lock_guard lock(mutex);
    auto& lists = boards[run.Board];
    ++lists.Generation;
    for (const Storage::ListKey key :
         {Storage::AllTimeList, ListPeriod::MonthOf(run.StartTime).Key()}) {
        const auto cached = lists.Lists.find(key);
        if (cached != lists.Lists.end() && (!cached->second.Full || rank < cached->second.Last)) {
            lists.Lists.erase(cached);
        }
    }
}

}  // namespace Orbvale::Service::Handlers
