#pragma once

#include <cstdint>
#include <vector>

// Provisioning of both ends of a channel (for example the administrator's pair and the
// service's pair); the game itself does not call it.
namespace Com::Quarnel::PackrelToolbox::PackrelToolbox::RSA {

// Two independent key pairs of keySize bits, each as its private and its public blob.
struct KeyPairs {
    explicit KeyPairs(int keySize);

    std::vector<std::uint8_t> RemotePrivateKeys;
    std::vector<std::uint8_t> RemotePublicKey;
    std::vector<std::uint8_t> LocalPrivateKeys;
    std::vector<std::uint8_t> LocalPublicKey;
};

}  // namespace Com::Quarnel::PackrelToolbox::PackrelToolbox::RSA
