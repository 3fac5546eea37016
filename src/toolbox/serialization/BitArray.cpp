/*
 * Packs bits into bytes, with checks ahead of each access to the storage. Both constructors reject
 * a negative count before sizing the buffer and zero the spare bits of the last byte; Set can
 * reach only bits below the count, so the defaulted equality may compare whole bytes.
 */
#include "toolbox/serialization/BitArray.h"

#include <stdexcept>

namespace Com::Quarnel::PackrelToolbox::Serialization {

namespace {

// Rounds up to whole bytes: 9 bits give (9 + 7) / 8 = 2. A negative count would wrap to a huge
// size, so callers test the sign first.
std::size_t ByteCount(std::int32_t count) {
    return (static_cast<std::size_t>(count) + 7) / 8;
}

}  // namespace

BitArray::BitArray(std::int32_t bitCount, bool value) : count(bitCount) {
    if (bitCount < 0) throw std::invalid_argument("Negative bit count");
    bytes.assign(ByteCount(bitCount), value ? 0xFF : 0x00);
    // For 10 bits the last byte becomes (1 << 2) - 1 = 0x03. The remainder test also keeps back()
    // off an empty vector.
    if (value && bitCount % 8 != 0)
        bytes.back() = static_cast<std::uint8_t>((1u << (bitCount % 8)) - 1);
}

BitArray::BitArray(std::span<const std::uint8_t> source, std::int32_t bitCount) : count(bitCount) {
    if (bitCount < 0) throw std::invalid_argument("Negative bit count");
    if (source.size() < ByteCount(bitCount))
        throw std::invalid_argument("Too few bytes for the bits");
    bytes.assign(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(ByteCount(bitCount)));
    // Bits past the count are not part of the array; clearing them keeps equality exact.
    if (bitCount % 8 != 0) bytes.back() &= static_cast<std::uint8_t>((1u << (bitCount % 8)) - 1);
}

void BitArray::CheckIndex(std::int32_t index) const {
    if (index < 0 || index >= count) throw std::out_of_range("Bit index out of range");
}

bool BitArray::Get(std::int32_t index) const {
    CheckIndex(index);
    return (bytes[static_cast<std::size_t>(index / 8)] >> (index % 8)) & 1u;
}

void BitArray::Set(std::int32_t index, bool value) {
    CheckIndex(index);
    std::uint8_t& byte = bytes[static_cast<std::size_t>(index / 8)];
    const auto mask = static_cast<std::uint8_t>(1u << (index % 8));
    byte = value ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
