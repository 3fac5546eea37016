#pragma once

#include "service/handlers/RequestRouter.h"

#include <chrono>

namespace Orbvale::Service::Http {

// One line per request: type, connection, player, result, milliseconds and, when the service
// failed or refused the work, why. Never a key, a
// code or a payload; only the first eight hex digits of a player's id, which is what lets a
// request act for that player.
void LogRequest(const Handlers::RoutedReply& reply, std::chrono::steady_clock::duration took);

}  // namespace Orbvale::Service::Http
