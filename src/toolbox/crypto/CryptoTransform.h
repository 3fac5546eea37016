#pragma once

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

    // The key's length picks AES-128, -192 or -256. Throws CryptographicException for a key that
    // is not 16, 24 or 32 bytes or an IV that is not 16.
    CryptoTransform(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                    Direction direction);
    CryptoTransform(CryptoTransform&&) noexcept;
    CryptoTransform& operator=(CryptoTransform&&) noexcept;
    ~CryptoTransform();

    // Throws CryptographicException unless blocks is a whole number of 16-byte blocks.
    std::vector<std::uint8_t> TransformBlocks(std::span<const std::uint8_t> blocks);

private:
    // The cipher library's context, kept out of this header so that users of the toolbox do not
    // compile against the library.
    struct Context;
    std::unique_ptr<Context> context;
};

}  // namespace Com::Quarnel::PackrelToolbox::Crypto
