#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Com::Quarnel::PackrelToolbox::Serialization {

// A fixed number of bits; bit i lives in byte i / 8 at bit position i % 8, least significant
// bit first, and the spare bits of the last byte are always clear.
class BitArray {
public:
    BitArray() = default;
    // Throws std::invalid_argument for a negative count.
    explicit BitArray(std::int32_t count, bool value = false);
    // The first count bits of bytes, which must hold at least that many bits.
    BitArray(std::span<const std::uint8_t> bytes, std::int32_t count);

    std::int32_t Count() const { return count; }
    // Both throw std::out_of_range for an index outside 0 to Count() − 1.
    bool Get(std::int32_t index) const;
    void Set(std::int32_t index, bool value);
    bool operator[](std::int32_t index) const { return Get(index); }

    std::span<const std::uint8_t> Bytes() const { return bytes; }

    friend bool operator==(const BitArray&, const BitArray&) = default;

private:
    void CheckIndex(std::int32_t index) const;

    std::int32_t count = 0;
    std::vector<std::uint8_t> bytes;
};

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
