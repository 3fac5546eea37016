/*
 * Pairs a local private key for incoming data with the other side's public key for outgoing data.
 * Encryption goes to publicKey, which is empty until a constructor or SetRemotePublicKeyInfo fills
 * it; decryption goes to localKey and works without it.
 */
#include "toolbox/rsa/RsaCommunication.h"

#include "toolbox/serialization/Serialization.h"

#include <stdexcept>

namespace Com::Quarnel::PackrelToolbox::RSA {

RsaCommunication::RsaCommunication(std::span<const std::uint8_t> privateKeys,
                                   std::span<const std::uint8_t> externalPublicKey)
    : localKey(privateKeys), publicKey(std::in_place, externalPublicKey) {}

// The decoded vectors are temporaries that live until the delegated constructor returns, which is
// long enough because the keys are imported inside it.
RsaCommunication::RsaCommunication(std::string_view privateKeys, std::string_view externalPublicKey)
    : RsaCommunication(
          std::span<const std::uint8_t>(Serialization::Base64Decode(privateKeys)),
          std::span<const std::uint8_t>(Serialization::Base64Decode(externalPublicKey))) {}

void RsaCommunication::SetRemotePublicKeyInfo(std::span<const std::uint8_t> bytes) {
    // emplace drops the old key first, so after a blob that fails to import no remote key is set.
    publicKey.emplace(bytes);
}

std::vector<std::uint8_t> RsaCommunication::EncryptMessage(
    std::span<const std::uint8_t> message) const {
    if (!publicKey) throw std::logic_error("No remote public key has been set");
    return publicKey->Encrypt(message);
}

std::vector<std::uint8_t> RsaCommunication::EncryptBytes(
    std::span<const std::uint8_t> bytes) const {
    if (!publicKey) throw std::logic_error("No remote public key has been set");
    return publicKey->EncryptPieces(bytes, RsaEncryption::MaxMsgLength);
}

std::vector<std::uint8_t> RsaCommunication::DecryptBytes(
    std::span<const std::uint8_t> message) const {
    // Empty input passes this check and gives an empty result.
    if (message.size() % static_cast<std::size_t>(encByteLength) != 0) {
        throw std::invalid_argument("The message is not a whole number of RSA blocks");
    }
    return localKey.DecryptBlocks(message);
}

}  // namespace Com::Quarnel::PackrelToolbox::RSA
