#pragma once

#include "leaderboard/records/RecordTypes.h"

#include <cstdint>
#include <utility>

namespace Com::Quarnel::Tallyo::MessageData {

// The handshake's answer: the connection's id and the service's public key blob for it.
class ResponseStartNewConnectionMessage {
public:
    std::int32_t ConnectionId = 0;
    Bytes PublicKey;

    ResponseStartNewConnectionMessage() = default;
    ResponseStartNewConnectionMessage(std::int32_t connectionId, Bytes publicKey)
        : ConnectionId(connectionId), PublicKey(std::move(publicKey)) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &ResponseStartNewConnectionMessage::ConnectionId),
                  ps::Key(1, &ResponseStartNewConnectionMessage::PublicKey));
};

}  // namespace Com::Quarnel::Tallyo::MessageData
