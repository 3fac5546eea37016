#pragma once

#include "toolbox/rsa/RsaCommunication.h"

#include <cstdint>
#include <optional>

namespace Com::Quarnel::Tallyo {

// The one connection to the service that every TallyoApi of the process shares. It is opened
// by the first handshake and kept until the process ends.
struct ProcessConnection {
    // 0 until a handshake has succeeded.
    std::int32_t ConnectionId = 0;
    // The client's own key pair, created by the first handshake, and the service's public key
    // once a handshake has succeeded.
    std::optional<PackrelToolbox::RSA::RsaCommunication> RsaClient;
    // Only present when a TallyoApi was given administrator keys.
    std::optional<PackrelToolbox::RSA::RsaCommunication> RsaAdmin;

    static ProcessConnection& Instance();
};

}  // namespace Com::Quarnel::Tallyo
