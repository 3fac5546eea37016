#pragma once

#include "toolbox/compression/Compression.h"
#include "toolbox/crypto/CryptoTransform.h"
#include "toolbox/crypto/ICryptoKeys.h"
#include "toolbox/serialization/Serialization.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Com::Quarnel::PackrelToolbox::Crypto {

// AES in CBC mode with ISO 10126 padding. The key's length picks AES-128, -192 or -256; the IV
// is 16 bytes. Ciphertext is exactly the blocks: no IV, length, header or tag. Every call
// builds its own transform, so calls from several threads do not interfere.
class Encryption {
public:
    // The process's one instance, created on first use.
    static Encryption& Instance();

    // 16 × (n / 16 + 1) bytes for n bytes of plaintext. Throws CryptographicException for a
    // key that is not 16, 24 or 32 bytes or an IV that is not 16.
    std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> toEncrypt,
                                      const ICryptoKeys& keys) const;
    // Also throws CryptographicException for ciphertext that is empty or not whole blocks,
    // and for a last decrypted byte outside 1 to 16 (typically a wrong key or IV).
    std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> toDecrypt,
                                      const ICryptoKeys& keys) const;

    // Compression comes before encryption.
    std::vector<std::uint8_t> EncryptWithCompression(std::span<const std::uint8_t> toDecrypt,
                                                     const ICryptoKeys& keys) const {
        return Encrypt(Compression::Compress(toDecrypt), keys);
    }
    std::vector<std::uint8_t> DecryptWithCompression(std::span<const std::uint8_t> toDecrypt,
                                                     const ICryptoKeys& keys) const {
        return Compression::Decompress(Decrypt(toDecrypt, keys));
    }

    template <Serialization::SerializableObject T>
    std::vector<std::uint8_t> EncryptWithCompression(const T& objectToEncrypt,
                                                     const ICryptoKeys& keys) const {
        return EncryptWithCompression(
            std::span<const std::uint8_t>(Serialization::Serialize(objectToEncrypt)), keys);
    }
    template <Serialization::SerializableObject T>
    requires std::default_initializable<T> T
    DecryptWithCompression(std::span<const std::uint8_t> toDecrypt, const ICryptoKeys& keys)
    const {
        return Serialization::Deserialize<T>(
            std::span<const std::uint8_t>(DecryptWithCompression(toDecrypt, keys)));
    }

    CryptoTransform CreateEncryptor(const ICryptoKeys& keys) const;
    CryptoTransform CreateDecryptor(const ICryptoKeys& keys) const;

    Encryption(const Encryption&) = delete;
    Encryption& operator=(const Encryption&) = delete;

private:
    Encryption() = default;
};

}  // namespace Com::Quarnel::PackrelToolbox::Crypto
