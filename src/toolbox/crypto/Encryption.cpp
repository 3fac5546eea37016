#include "toolbox/crypto/Encryption.h"

#include "toolbox/crypto/CryptographicException.h"
#include "toolbox/crypto/Iso10126Padding.h"

namespace Com::Quarnel::PackrelToolbox::Crypto {

namespace {

constexpr std::size_t IvLength = 16;

}  // namespace

Encryption& Encryption::Instance() {
    static Encryption instance;
    return instance;
}

Encryption::Encryption()
    : aes128(EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr)),
      aes192(EVP_CIPHER_fetch(nullptr, "AES-192-CBC", nullptr)),
      aes256(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr)) {
    if (!aes128 || !aes192 || !aes256) throw CryptographicException("AES-CBC is not available");
}

CryptoTransform Encryption::CreateTransform(const ICryptoKeys& keys,
                                            CryptoTransform::Direction direction) const {
    const EVP_CIPHER* cipher = nullptr;
    switch (keys.Key().size()) {
        case 16:
            cipher = aes128.get();
            break;
        case 24:
            cipher = aes192.get();
            break;
        case 32:
            cipher = aes256.get();
            break;
        default:
            throw CryptographicException("Specified key is not a valid size for AES");
    }
    if (keys.IV().size() != IvLength) {
        throw CryptographicException(
            "Specified initialization vector does not match the block size");
    }
    return CryptoTransform(cipher, keys.Key(), keys.IV(), direction);
}

CryptoTransform Encryption::CreateEncryptor(const ICryptoKeys& keys) const {
    return CreateTransform(keys, CryptoTransform::Direction::Encrypt);
}

CryptoTransform Encryption::CreateDecryptor(const ICryptoKeys& keys) const {
    return CreateTransform(keys, CryptoTransform::Direction::Decrypt);
}

std::vector<std::uint8_t> Encryption::Encrypt(std::span<const std::uint8_t> toEncrypt,
                                              const ICryptoKeys& keys) const {
    CryptoTransform encryptor = CreateEncryptor(keys);
    std::vector<std::uint8_t> padded(toEncrypt.begin(), toEncrypt.end());
    Iso10126Padding::Pad(padded);
    return encryptor.TransformBlocks(padded);
}

std::vector<std::uint8_t> Encryption::Decrypt(std::span<const std::uint8_t> toDecrypt,
                                              const ICryptoKeys& keys) const {
    CryptoTransform decryptor = CreateDecryptor(keys);
    if (toDecrypt.empty()) throw CryptographicException("The input data is not a complete block");
    std::vector<std::uint8_t> plain = decryptor.TransformBlocks(toDecrypt);
    Iso10126Padding::Unpad(plain);
    return plain;
}

}  // namespace Com::Quarnel::PackrelToolbox::Crypto
