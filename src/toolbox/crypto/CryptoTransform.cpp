#include "toolbox/crypto/CryptoTransform.h"

#include "toolbox/crypto/CryptographicException.h"
#include "toolbox/crypto/Iso10126Padding.h"

#include <limits>

namespace Com::Quarnel::PackrelToolbox::Crypto {

CryptoTransform::CryptoTransform(const EVP_CIPHER* cipher, std::span<const std::uint8_t> key,
                                 std::span<const std::uint8_t> iv, Direction direction)
    : context(EVP_CIPHER_CTX_new()) {
    if (!context) throw CryptographicException("Cannot create a cipher context");
    const int encrypt = direction == Direction::Encrypt ? 1 : 0;
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypt) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
        throw CryptographicException("Cannot set up the AES cipher");
    }
}

std::vector<std::uint8_t> CryptoTransform::TransformBlocks(std::span<const std::uint8_t> blocks) {
    if (blocks.size() % Iso10126Padding::BlockSize != 0) {
        throw CryptographicException("The input data is not a complete block");
    }
    std::vector<std::uint8_t> output(blocks.size());
    // The cipher takes int lengths; large inputs go through in pieces of whole blocks.
    constexpr std::size_t MaxPiece = (std::numeric_limits<int>::max() / 16) * 16;
    for (std::size_t at = 0; at < blocks.size(); at += MaxPiece) {
        const std::size_t piece = std::min(MaxPiece, blocks.size() - at);
        int written = 0;
        if (EVP_CipherUpdate(context.get(), output.data() + at, &written, blocks.data() + at,
                             static_cast<int>(piece)) != 1 ||
            static_cast<std::size_t>(written) != piece) {
            throw CryptographicException("The AES cipher failed");
        }
    }
    return output;
}

}  // namespace Com::Quarnel::PackrelToolbox::Crypto
