/*
 * Looks up the player a request context names, giving nothing when the context carries no id, the
 * store finds no player or the player is unverified.
 */
#include "service/handlers/VerifiedPlayer.h"

namespace Orbvale::Service::Handlers {

std::optional<Storage::StoredPlayer> FindVerifiedPlayer(Storage::LeaderboardStore& store,
                                                        const RequestContext& context) {
    if (!context.PlayerId) return std::nullopt;
    std::optional<Storage::StoredPlayer> player = store.FindPlayer(*context.PlayerId);
    if (!player || !player->Verified) return std::nullopt;
    return player;
}

}  // namespace Orbvale::Service::Handlers
