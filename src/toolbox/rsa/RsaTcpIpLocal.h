#pragma once

#include "toolbox/rsa/RsaEncryption.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Com::Quarnel::PackrelToolbox::RSA {

// The local end of the channel: the own key pair.
class RsaTcpIpLocal {
public:
    RsaTcpIpLocal() = default;
    // From a private key blob.
    explicit RsaTcpIpLocal(std::span<const std::uint8_t> privateKeyBlob)
        : privateKey(privateKeyBlob) {}

    std::vector<std::uint8_t> GetPublicKey() const { return privateKey.GetinternalKey(); }
    // One block.
    std::vector<std::uint8_t> DecryptBytes(std::span<const std::uint8_t> todecrypt) const {
        return privateKey.Decrypt(todecrypt);
    }
    // A whole number of blocks, with one cipher context for all of them.
    std::vector<std::uint8_t> DecryptBlocks(std::span<const std::uint8_t> blocks) const {
        return privateKey.DecryptBlocks(blocks);
    }

private:
    RsaEncryption privateKey;
};

}  // namespace Com::Quarnel::PackrelToolbox::RSA
