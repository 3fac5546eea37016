#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Com::Quarnel::PackrelToolbox::Crypto {

// One AES-CBC pass in one direction under one key and IV. It works on whole blocks only;
// padding is added and removed by Encryption, not by the cipher.
class CryptoTransform {
public:
    enum class Direction { Encrypt, Decrypt };

    CryptoTransform(const EVP_CIPHER* cipher, std::span<const std::uint8_t> key,
                    std::span<const std::uint8_t> iv, Direction direction);

    // Throws CryptographicException unless blocks is a whole number of 16-byte blocks.
    std::vector<std::uint8_t> TransformBlocks(std::span<const std::uint8_t> blocks);

private:
    struct ContextDeleter {
        void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
    };
    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context;
};

}  // namespace Com::Quarnel::PackrelToolbox::Crypto
