/*
 * Runs AES-CBC over whole blocks through OpenSSL's EVP interface. The constructor picks a cipher
 * by key length and binds it, with the key, IV and direction, to a context that TransformBlocks
 * then advances. That context carries the CBC chain, so consecutive calls continue one message,
 * and a new message needs a new object. Failures come out as CryptographicException.
 */
#include "toolbox/crypto/CryptoTransform.h"

#include "toolbox/crypto/CryptographicException.h"
#include "toolbox/crypto/Iso10126Padding.h"

#include <openssl/evp.h>

#include <limits>

namespace Com::Quarnel::PackrelToolbox::Crypto {

namespace {

constexpr std::size_t IvLength = 16;

struct CipherDeleter {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
using Cipher = std::unique_ptr<EVP_CIPHER, CipherDeleter>;

// Fetched once and only read afterwards: AES-128, AES-192 and AES-256 in CBC mode.
struct AesCiphers {
    AesCiphers()
        : aes128(EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr)),
          aes192(EVP_CIPHER_fetch(nullptr, "AES-192-CBC", nullptr)),
          aes256(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr)) {
        // Throwing here leaves the static in CipherFor uninitialized, so the next call tries the
        // fetch again.
        if (!aes128 || !aes192 || !aes256) throw CryptographicException("AES-CBC is not available");
    }

    Cipher aes128;
    Cipher aes192;
    Cipher aes256;
};

// The returned pointer stays owned by the function's static, which is initialized once even when
// threads race, so callers must not free it.
const EVP_CIPHER* CipherFor(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    static const AesCiphers ciphers;
    const EVP_CIPHER* cipher = nullptr;
    switch (key.size()) {
        case 16:
            cipher = ciphers.aes128.get();
            break;
        case 24:
            cipher = ciphers.aes192.get();
            break;
        case 32:
            cipher = ciphers.aes256.get();
            break;
        default:
            throw CryptographicException("Specified key is not a valid size for AES");
    }
    if (iv.size() != IvLength) {
        throw CryptographicException(
            "Specified initialization vector does not match the block size");
    }
    return cipher;
}

}  // namespace

// Completed only in this file, which is why the move operations and destructor are defaulted below
// and not in the header: unique_ptr needs the full type to delete it.
struct CryptoTransform::Context {
    struct Deleter {
        void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
    };
    std::unique_ptr<EVP_CIPHER_CTX, Deleter> handle{EVP_CIPHER_CTX_new()};
};

CryptoTransform::CryptoTransform(std::span<const std::uint8_t> key,
                                 std::span<const std::uint8_t> iv, Direction direction) {
    const EVP_CIPHER* cipher = CipherFor(key, iv);
    context = std::make_unique<Context>();
    if (!context->handle) throw CryptographicException("Cannot create a cipher context");
    const int encrypt = direction == Direction::Encrypt ? 1 : 0;
    // Padding is switched off because EVP would otherwise hold back the last block when
    // decrypting, and TransformBlocks expects as many bytes out as it put in.
    if (EVP_CipherInit_ex(context->handle.get(), cipher, nullptr, key.data(), iv.data(), encrypt) !=
            1 ||
        EVP_CIPHER_CTX_set_padding(context->handle.get(), 0) != 1) {
        throw CryptographicException("Cannot set up the AES cipher");
    }
}

// Moving takes the context along and leaves the source with none, so a moved-from object may only
// be assigned to or destroyed.
CryptoTransform::CryptoTransform(CryptoTransform&&) noexcept = default;
CryptoTransform& CryptoTransform::operator=(CryptoTransform&&) noexcept = default;
CryptoTransform::~CryptoTransform() = default;

// Output is exactly as long as the input, and empty input gives empty output without touching the
// cipher.
std::vector<std::uint8_t> CryptoTransform::TransformBlocks(std::span<const std::uint8_t> blocks) {
    if (blocks.size() % Iso10126Padding::BlockSize != 0) {
        throw CryptographicException("The input data is not a complete block");
    }
    std::vector<std::uint8_t> output(blocks.size());
    // The cipher takes int lengths; large inputs go through in pieces of whole blocks.
    constexpr std::size_t MaxPiece = (std::numeric_limits<int>::max() / 16) * 16;
    // With a 32-bit int a piece is at most 2,147,483,632 bytes, the largest multiple of 16 that
    // fits. The context keeps the chain between pieces, so the split does not change the result.
    for (std::size_t at = 0; at < blocks.size(); at += MaxPiece) {
        const std::size_t piece = std::min(MaxPiece, blocks.size() - at);
        int written = 0;
        if (EVP_CipherUpdate(context->handle.get(), output.data() + at, &written,
                             blocks.data() + at, static_cast<int>(piece)) != 1 ||
            static_cast<std::size_t>(written) != piece) {
            throw CryptographicException("The AES cipher failed");
        }
    }
    return output;
}

}  // namespace Com::Quarnel::PackrelToolbox::Crypto
