/*
 * Writes the log line of a finished request, with "-" for a missing player or name, and picks its
 * level: error when the reply carries a failure, debug for an idle poll, info otherwise.
 */
#include "service/http/RequestLog.h"

#include <spdlog/spdlog.h>

namespace Orbvale::Service::Http {

void LogRequest(const Handlers::RoutedReply& reply, std::chrono::steady_clock::duration took) {
    const std::string player = reply.PlayerId ? reply.PlayerId->ToString().substr(0, 8) : "-";
    // Kept as a fraction: 1,234,567 ns is logged as 1.23 ms.
    const double milliseconds = std::chrono::duration<double, std::milli>(took).count();
    const std::string name = reply.RequestName.empty() ? "-" : reply.RequestName;
    // An idle verifier asks a few times a second; its empty answers would bury everything else.
    const bool idlePoll = name == "GetUnverifiedSession" && reply.Result == "NoSearchResults";
    // Failure decides first, so even an idle poll is logged as an error when it carries one.
    if (reply.Failure.empty()) {
        spdlog::log(idlePoll ? spdlog::level::debug : spdlog::level::info,
                    "{} connection={} player={} result={} http={} {:.2f} ms", name,
                    reply.ConnectionId, player, reply.Result, reply.HttpStatus, milliseconds);
    } else {
        spdlog::error("{} connection={} player={} result={} http={} {:.2f} ms: {}", name,
                      reply.ConnectionId, player, reply.Result, reply.HttpStatus, milliseconds,
                      reply.Failure);
    }
}

}  // namespace Orbvale::Service::Http
