#pragma once

#include "leaderboard/networking/ResponseArgs.h"
#include "leaderboard/records/ConnectionSession.h"

#include <utility>

namespace Com::Quarnel::Tallyo::Networking {

// A connection as the service opened it; for the service's side, the client never builds one.
class ResponseNewConnectionSessionMessageArgs : public ResponseArgs {
public:
    explicit ResponseNewConnectionSessionMessageArgs(DTO::ConnectionSession connectionSession)
        : connectionSession(std::move(connectionSession)) {}

    const DTO::ConnectionSession& ConnectionSession() const { return connectionSession; }

private:
    DTO::ConnectionSession connectionSession;
};

}  // namespace Com::Quarnel::Tallyo::Networking
