/*
 * Fills data up to whole 16-byte blocks and takes that filling off again; both functions change
 * the caller's vector in place and agree only through its last byte, the count.
 */
#include "toolbox/crypto/Iso10126Padding.h"

#include "toolbox/crypto/CryptographicException.h"

#include <openssl/rand.h>

namespace Com::Quarnel::PackrelToolbox::Crypto::Iso10126Padding {

void Pad(std::vector<std::uint8_t>& data) {
    // Between 1 and 16: 20 bytes give 16 − 4 = 12, and 32 bytes give 16.
    const std::size_t padding = BlockSize - data.size() % BlockSize;
    const std::size_t start = data.size();
    data.resize(start + padding);
    if (padding > 1 && RAND_bytes(data.data() + start, static_cast<int>(padding - 1)) != 1) {
        throw CryptographicException("The random source failed");
    }
    data.back() = static_cast<std::uint8_t>(padding);
}

void Unpad(std::vector<std::uint8_t>& data) {
    // Empty data yields 0, which the range check below rejects.
    const std::size_t padding = data.empty() ? 0 : data.back();
    if (padding < 1 || padding > BlockSize || padding > data.size()) {
        throw CryptographicException("Padding is invalid and cannot be removed");
    }
    data.resize(data.size() - padding);
}

}  // namespace Com::Quarnel::PackrelToolbox::Crypto::Iso10126Padding
