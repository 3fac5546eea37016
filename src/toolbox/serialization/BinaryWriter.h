#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace Com::Quarnel::PackrelToolbox::Serialization {

static_assert(std::endian::native == std::endian::little,
              "the byte forms are little-endian and are copied as they lie in memory");

// A growable little-endian byte sink.
class BinaryWriter {
public:
    void WriteByte(std::uint8_t value) { buffer.push_back(value); }

    void WriteBytes(std::span<const std::uint8_t> bytes) {
        buffer.insert(buffer.end(), bytes.begin(), bytes.end());
    }

    template <class T>
    requires std::is_arithmetic_v<T>
    void WriteLittleEndian(T value) {
        const std::size_t at = buffer.size();
        buffer.resize(at + sizeof(T));
        std::memcpy(buffer.data() + at, &value, sizeof(T));
    }

    // Unsigned LEB128: 7 bits per byte, least significant group first, high bit set on every
    // byte but the last.
    void Write7BitEncoded(std::uint32_t value) {
        while (value >= 0x80) {
            buffer.push_back(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        buffer.push_back(static_cast<std::uint8_t>(value));
    }

    std::vector<std::uint8_t> TakeBytes() && { return std::move(buffer); }

private:
    std::vector<std::uint8_t> buffer;
};

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
