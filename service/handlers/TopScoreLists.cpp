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
    ListName name{std::string(board), period.Key()};
    // Read before the rows: rows read after it are at least as new as it says, so a copy is
    // never kept past a change, only read again once more than needed.
    const std::int64_t version = store.ListVersion(board, name.second);
    {
        const std::lock_guard lock(mutex);
        if (const auto cached = lists.find(name);
            cached != lists.end() && cached->second.Version == version) {
            return cached->second.Serialized;
        }
    }

    DTO::GetPublicTopResult result;
    for (const Storage::TopRun& row : store.TopRuns(board, name.second, MaxRows)) {
        result.TallyoPublicResults.emplace_back(row.RunId, row.UserName, row.Score, row.StartTime);
    }
    CachedList list{std::make_shared<const std::vector<std::uint8_t>>(
                        Com::Quarnel::PackrelToolbox::Serialization::Serialize(result)),
                    version};

    const std::lock_guard lock(mutex);
    // Another request may have brought a newer copy meanwhile.
    CachedList& kept = lists[std::move(name)];
    if (!kept.Serialized || kept.Version <= version) kept = list;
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

}  // namespace Orbvale::Service::Handlers
