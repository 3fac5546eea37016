#pragma once

#include "leaderboard/records/RecordTypes.h"

#include <cstdint>

namespace Com::Quarnel::Tallyo::DTO {

// The service's record of one connection; the game never builds one. Keys 2 to 4 are unused.
class ConnectionSession {
public:
    std::int32_t ConnectionSessionID = 0;
    // The client's public key blob as it came in the handshake.
    Bytes PlayerPublicKey;
    // The service's key pair blob for this connection, private part included.
    Bytes ServerKeys;
    Text IPAddress;
    DateTime CreateDate;
    // The public-only blob of ServerKeys; worked out, never stored.
    Bytes PublicKey;

    ConnectionSession() = default;
    // A fresh service key pair of keyLength bits for a connection from ipAddress, created now.
    ConnectionSession(Text ipAddress, int keyLength);
    // A stored connection; the key size follows from the serverKeys blob itself.
    ConnectionSession(std::int32_t connectionSessionId, Bytes playerPublicKey, Bytes serverKeys,
                      Text iPAddress, DateTime createDate, int keySize);

    static constexpr auto PackrelSerializer = ps::Class(
        ps::Key(0, &ConnectionSession::ConnectionSessionID),
        ps::Key(1, &ConnectionSession::PlayerPublicKey), ps::Key(5, &ConnectionSession::ServerKeys),
        ps::Key(6, &ConnectionSession::IPAddress), ps::Key(7, &ConnectionSession::CreateDate));
};

}  // namespace Com::Quarnel::Tallyo::DTO
