#pragma once

#include "service/handlers/BoardCatalogue.h"
#include "service/handlers/Clock.h"
#include "service/handlers/Replies.h"
#include "service/handlers/RequestContext.h"
#include "service/handlers/TopScoreLists.h"
#include "service/storage/LeaderboardStore.h"

#include <chrono>
#include <span>

namespace Orbvale::Service::Handlers {

// One run's way through the service: handed out, checked after the finish, uploaded.
class RunHandlers {
public:
    // How much longer than the time the service saw pass a score may be: clock reading
    // granularity on both sides, nothing more.
    static constexpr auto ScoreTolerance = std::chrono::seconds(1);

    RunHandlers(Storage::LeaderboardStore& store, const BoardCatalogue& boards,
                TopScoreLists& lists, const Clock& clock);

    // Data is the board's name in UTF-8.
    ResponseEnvelope StartNewGameSession(const RequestContext& context,
                                         std::span<const std::uint8_t> data) const;
    // Data is the finished game session; grants a single-use save permission for it.
    ResponseEnvelope CanSendGameSession(const RequestContext& context,
                                        std::span<const std::uint8_t> data) const;
    ResponseEnvelope SaveGameSession(const RequestContext& context,
                                     std::span<const std::uint8_t> data) const;

private:
    Storage::LeaderboardStore& store;
    const BoardCatalogue& boards;
    TopScoreLists& lists;
    const Clock& clock;
};

}  // namespace Orbvale::Service::Handlers
