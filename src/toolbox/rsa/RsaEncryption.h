#pragma once

#include "toolbox/rsa/KeyBlob.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Com::Quarnel::PackrelToolbox::RSA {

// One RSA key, a full pair or a public key only, with PKCS#1 v1.5 (block type 2) padding.
// Failures are CryptographicException.
class RsaEncryption {
public:
    static constexpr int BitEncryption = 1024;
    // The most message bytes one 128-byte block carries: 128 − 11.
    static constexpr std::size_t MaxMsgLength = 117;

    // A new random key pair of BitEncryption bits with public exponent 65537.
    RsaEncryption();
    // Imports a public or private key blob; the key has the blob's own size.
    explicit RsaEncryption(std::span<const std::uint8_t> key);

    // A new random key pair of the given size with public exponent 65537.
    static RsaEncryption Generate(int keySizeBits);

    // One block of the key's size holding at most key size − 11 bytes of message.
    std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> bytes) const;
    // The message of one block; needs the private part.
    std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> value) const;

    // Encrypt of every piece of pieceSize bytes (the last one may be shorter), the blocks
    // concatenated, and Decrypt of every block of a whole number of them, the messages
    // concatenated. One cipher context serves the whole message: setting one up costs about as
    // much as a public-key operation.
    std::vector<std::uint8_t> EncryptPieces(std::span<const std::uint8_t> bytes,
                                            std::size_t pieceSize) const;
    std::vector<std::uint8_t> DecryptBlocks(std::span<const std::uint8_t> blocks) const;

    // The public blob of the held key; private parameters are never exported here.
    std::vector<std::uint8_t> GetinternalKey() const;
    void SetinternalKey(std::span<const std::uint8_t> key);

    // The private blob, for provisioning both ends of a channel; throws for a public key.
    std::vector<std::uint8_t> ExportPrivateKeyBlob() const;
    bool HasPrivateKey() const;

private:
    explicit RsaEncryption(KeyHandle generated);

    KeyHandle key;
};

}  // namespace Com::Quarnel::PackrelToolbox::RSA
