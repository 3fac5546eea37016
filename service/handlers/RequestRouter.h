#pragma once

#include "service/handlers/AdminHandlers.h"
#include "service/handlers/ListHandlers.h"
#include "service/handlers/PeerBudgets.h"
#include "service/handlers/PlayerHandlers.h"
#include "service/handlers/RunHandlers.h"
#include "service/keys/ConnectionKeys.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Orbvale::Service::Handlers {

// What goes back over HTTP for one request body, and what the request log says about it.
struct RoutedReply {
    int HttpStatus = 200;
    std::vector<std::uint8_t> Body;

    std::string RequestName;
    std::int32_t ConnectionId = 0;
    std::optional<Storage::Guid> PlayerId;
    std::string Result;
    // Why the service itself failed or refused the work, for the operator; never sent.
    std::string Failure;
};

// Reads a request body, opens it with the right key, hands it to its handler and seals the
// reply. A body that is no request (random bytes, cut short, encrypted with the wrong key) gets
// HTTP 400 and changes nothing. Work is bounded before it is spent: a payload larger than its
// request type carries is refused undecrypted, decryption is paid from the peer's and the
// connection's budgets, and a spent budget or a full service is answered with HTTP 503.
class RequestRouter {
public:
    struct Handlers {
        PlayerHandlers& Players;
        RunHandlers& Runs;
        ListHandlers& Lists;
        AdminHandlers& Admin;
    };

    // admin is absent when the service has no administrator keys: administrator requests are
    // then refused like any other body that is no request.
    RequestRouter(Keys::ConnectionKeys& connections, const Keys::Channel* admin,
                  PeerBudgets& budgets, Handlers handlers);

    // The largest body any request may have: an upload, in its envelope.
    std::size_t MaxBodyBytes() const;

    RoutedReply Handle(std::span<const std::uint8_t> body, const std::string& ipAddress) const;

private:
    RoutedReply HandleAdmin(std::span<const std::uint8_t> body, const std::string& ipAddress) const;

    Keys::ConnectionKeys& connections;
    const Keys::Channel* admin;
    PeerBudgets& budgets;
    Handlers handlers;
};

}  // namespace Orbvale::Service::Handlers
