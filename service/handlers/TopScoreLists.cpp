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
    const PeriodKey key{period.Year, period.Month};
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(mutex);
        auto& lists = boards[std::string(board)];
        if (const auto cached = lists.Lists.find(key); cached != lists.Lists.end()) {
            return cached->second;
        }
        generation = lists.Generation;
    }

    DTO::GetPublicTopResult result;
    for (Storage::TopRun& row : store.TopRuns(board, period.StartTimes(), MaxRows)) {
        result.TallyoPublicResults.emplace_back(row.RunId, std::move(row.UserName), row.Score,
                                                row.StartTime);
    }
    auto list = std::make_shared<const std::vector<std::uint8_t>>(
        Com::Quarnel::PackrelToolbox::Serialization::Serialize(result));

    const std::lock_guard lock(mutex);
    // A run that changed while the list was read makes the list stale: serve it once, keep
    // nothing.
    auto& lists = boards[std::string(board)];
    if (lists.Generation == generation) lists.Lists.emplace(key, list);
    return list;
}

std::uint8_t TopScoreLists::PlaceOf(std::string_view board, ListPeriod period, float score,
                                    const Storage::Guid& player) {
    const std::int64_t faster = store.CountPlayersFaster(board, period.StartTimes(), score, player);
    const std::int64_t place = faster + 1;
    return place > std::numeric_limits<std::uint8_t>::max() ? 0 : static_cast<std::uint8_t>(place);
}

void TopScoreLists::Changed(std::string_view board) {
    const std::lock_guard lock(mutex);
    auto& lists = boards[std::string(board)];
    ++lists.Generation;
    lists.Lists.clear();
}

}  // namespace Orbvale::Service::Handlers
