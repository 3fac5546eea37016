#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Com::Quarnel::PackrelToolbox::Crypto {

// ISO 10126 padding to whole 16-byte blocks: p = 1 to 16 bytes are appended, p − 1 random
// ones and a last one holding p; a multiple of 16 gains a whole block.
namespace Iso10126Padding {

constexpr std::size_t BlockSize = 16;

void Pad(std::vector<std::uint8_t>& data);

// Removes the padding by the value of the last byte alone, so that data padded the PKCS#7
// way reads the same. Throws CryptographicException when that value is outside 1 to 16.
void Unpad(std::vector<std::uint8_t>& data);

}  // namespace Iso10126Padding

}  // namespace Com::Quarnel::PackrelToolbox::Crypto
