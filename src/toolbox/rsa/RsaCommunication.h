#pragma once

#include "toolbox/rsa/RsaEncryption.h"
#include "toolbox/rsa/RsaTcpIpLocal.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Com::Quarnel::PackrelToolbox::RSA {

// Both ends of an RSA-secured conversation: messages out are cut into pieces of at most 117
// bytes, each encrypted with the other side's public key into a 128-byte block, and the blocks
// concatenated with no header; messages in are cut every 128 bytes and decrypted with the own
// key pair.
class RsaCommunication {
public:
    static constexpr int BitEncryption = 1024;

    // A fresh local key pair and no remote key yet.
    RsaCommunication() = default;
    // Both key blobs: the local private blob and the other side's public blob.
    RsaCommunication(std::span<const std::uint8_t> privateKeys,
                     std::span<const std::uint8_t> externalPublicKey);
    // The same two blobs as Base64 texts.
    RsaCommunication(std::string_view privateKeys, std::string_view externalPublicKey);

    // The local public blob (148 bytes for the 1024-bit pair) to hand to the other side.
    std::vector<std::uint8_t> GetPublicKey() const { return localKey.GetPublicKey(); }
    void SetRemotePublicKeyInfo(std::span<const std::uint8_t> bytes);

    // One block for at most 117 bytes. Throws std::logic_error before a remote key is set.
    std::vector<std::uint8_t> EncryptMessage(std::span<const std::uint8_t> message) const;
    // 128 × ⌈n / 117⌉ bytes for n bytes; nothing for nothing.
    std::vector<std::uint8_t> EncryptBytes(std::span<const std::uint8_t> bytes) const;
    // Throws std::invalid_argument, decrypting nothing, when the length is not a multiple of
    // 128, and CryptographicException for a block that does not decrypt.
    std::vector<std::uint8_t> DecryptBytes(std::span<const std::uint8_t> message) const;

private:
    std::int32_t encByteLength = BitEncryption / 8;
    RsaTcpIpLocal localKey;
    std::optional<RsaEncryption> publicKey;
};

}  // namespace Com::Quarnel::PackrelToolbox::RSA
