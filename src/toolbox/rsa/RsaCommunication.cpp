#include "toolbox/rsa/RsaCommunication.h"

#include "toolbox/serialization/Serialization.h"

#include <stdexcept>

namespace Com::Quarnel::PackrelToolbox::RSA {

RsaCommunication::RsaCommunication(std::span<const std::uint8_t> privateKeys,
                                   std::span<const std::uint8_t> externalPublicKey)
    : localKey(privateKeys), publicKey(std::in_place, externalPublicKey) {}

RsaCommunication::RsaCommunication(std::string_view privateKeys, std::string_view externalPublicKey)
    : RsaCommunication(
          std::span<const std::uint8_t>(Serialization::Base64Decode(privateKeys)),
          std::span<const std::uint8_t>(Serialization::Base64Decode(externalPublicKey))) {}

void RsaCommunication::SetRemotePublicKeyInfo(std::span<const std::uint8_t> bytes) {
    publicKey.emplace(bytes);
}

std::vector<std::uint8_t> RsaCommunication::EncryptMessage(
    std::span<const std::uint8_t> message) const {
    if (!publicKey) throw std::logic_error("No remote public key has been set");
    return publicKey->Encrypt(message);
}

std::vector<std::uint8_t> RsaCommunication::EncryptBytes(
    std::span<const std::uint8_t> bytes) const {
    std::vector<std::uint8_t> encrypted;
    encrypted.reserve((bytes.size() + RsaEncryption::MaxMsgLength - 1) /
                      RsaEncryption::MaxMsgLength * static_cast<std::size_t>(encByteLength));
    for (std::size_t at = 0; at < bytes.size(); at += RsaEncryption::MaxMsgLength) {
        const auto piece =
            bytes.subspan(at, std::min(RsaEncryption::MaxMsgLength, bytes.size() - at));
        const std::vector<std::uint8_t> block = EncryptMessage(piece);
        encrypted.insert(encrypted.end(), block.begin(), block.end());
    }
    return encrypted;
}

std::vector<std::uint8_t> RsaCommunication::DecryptBytes(
    std::span<const std::uint8_t> message) const {
    const auto blockSize = static_cast<std::size_t>(encByteLength);
    if (message.size() % blockSize != 0) {
        throw std::invalid_argument("The message is not a whole number of RSA blocks");
    }
    std::vector<std::uint8_t> decrypted;
    for (std::size_t at = 0; at < message.size(); at += blockSize) {
        const std::vector<std::uint8_t> piece =
            localKey.DecryptBytes(message.subspan(at, blockSize));
        decrypted.insert(decrypted.end(), piece.begin(), piece.end());
    }
    return decrypted;
}

}  // namespace Com::Quarnel::PackrelToolbox::RSA
