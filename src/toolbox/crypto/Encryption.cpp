/*
 * Encrypts and decrypts whole messages by joining the padding step to the block cipher. Each call
 * builds its own CryptoTransform, so every message starts its chain from the IV in the given keys,
 * and the shared instance keeps no state between calls.
 */
#include "toolbox/crypto/Encryption.h"

#include "toolbox/crypto/CryptographicException.h"
#include "toolbox/crypto/Iso10126Padding.h"

namespace Com::Quarnel::PackrelToolbox::Crypto {

Encryption& Encryption::Instance() {
    static Encryption instance;
    return instance;
}

CryptoTransform Encryption::CreateEncryptor(const ICryptoKeys& keys) const {
    return CryptoTransform(keys.Key(), keys.IV(), CryptoTransform::Direction::Encrypt);
}

CryptoTransform Encryption::CreateDecryptor(const ICryptoKeys& keys) const {
    return CryptoTransform(keys.Key(), keys.IV(), CryptoTransform::Direction::Decrypt);
}

std::vector<std::uint8_t> Encryption::Encrypt(std::span<const std::uint8_t> toEncrypt,
                                              const ICryptoKeys& keys) const {
    CryptoTransform encryptor = CreateEncryptor(keys);
    std::vector<std::uint8_t> padded(toEncrypt.begin(), toEncrypt.end());
    // Padding always adds 1 to 16 bytes, so 20 bytes become 32 and 16 also become 32.
    Iso10126Padding::Pad(padded);
    return encryptor.TransformBlocks(padded);
}

std::vector<std::uint8_t> Encryption::Decrypt(std::span<const std::uint8_t> toDecrypt,
                                              const ICryptoKeys& keys) const {
    CryptoTransform decryptor = CreateDecryptor(keys);
    // Zero bytes would pass the whole-block check in TransformBlocks and leave Unpad without a
    // length byte to read.
    if (toDecrypt.empty()) throw CryptographicException("The input data is not a complete block");
    std::vector<std::uint8_t> plain = decryptor.TransformBlocks(toDecrypt);
    Iso10126Padding::Unpad(plain);
    return plain;
}

}  // namespace Com::Quarnel::PackrelToolbox::Crypto
