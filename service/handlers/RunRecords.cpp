/*
 * Builds the protocol's session record from a stored run; the recording is handed in separately,
 * so a run just started can go out without one.
 */
#include "service/handlers/RunRecords.h"

namespace Orbvale::Service::Handlers {

Com::Quarnel::Tallyo::DTO::GameSession ToGameSession(const Storage::StoredRun& run,
                                                     Storage::Bytes data) {
    return Com::Quarnel::Tallyo::DTO::GameSession(
        std::move(data), run.RunStatus, run.Id, run.ConnectionId, run.PlayerId, run.Board,
        run.Score, run.StartTime, run.EndTime, run.Region, run.CheckData);
}

}  // namespace Orbvale::Service::Handlers
