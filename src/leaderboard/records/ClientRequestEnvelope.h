#pragma once

#include "leaderboard/records/BaseRequestEnvelope.h"
#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/RequestType.h"
#include "toolbox/serialization/Utf8.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace Com::Quarnel::Tallyo::Request {

// Every request of the game. Once a connection exists, Data holds the payload encrypted for the
// service; the other members always travel plain.
class ClientRequestEnvelope : public BaseRequestEnvelope {
public:
    // 0 until the handshake has handed out an id.
    std::int32_t ConnectionId = 0;
    // Set for requests made on a player's behalf.
    std::optional<Guid> PlayerID;

    ClientRequestEnvelope() = default;
    explicit ClientRequestEnvelope(RequestType type) : BaseRequestEnvelope(type, {}) {}
    ClientRequestEnvelope(RequestType type, std::int32_t connectionId)
        : BaseRequestEnvelope(type, {}), ConnectionId(connectionId) {}
    ClientRequestEnvelope(RequestType type, std::int32_t connectionId, std::optional<Guid> playerID,
                          Bytes data)
        : BaseRequestEnvelope(type, std::move(data)),
          ConnectionId(connectionId),
          PlayerID(playerID) {}
    // Data is the text as ASCII, with '?' for every character outside it.
    ClientRequestEnvelope(RequestType type, std::int32_t connectionId, std::string_view text)
        : BaseRequestEnvelope(type, ps::AsciiBytes(text)), ConnectionId(connectionId) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Base<BaseRequestEnvelope>(), ps::Key(2, &ClientRequestEnvelope::ConnectionId),
                  ps::Key(3, &ClientRequestEnvelope::PlayerID));
};

}  // namespace Com::Quarnel::Tallyo::Request
