#pragma once

#include "toolbox/serialization/Exceptions.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace Com::Quarnel::PackrelToolbox::Serialization {

// A little-endian cursor over bytes that fails with EndOfDataException rather than reading
// past the end.
class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::uint8_t> bytes) : data(bytes) {}

    bool AtEnd() const { return position == data.size(); }
    std::size_t Remaining() const { return data.size() - position; }

    // Fails unless count items of at least itemSize bytes each can still follow; called
    // before anything is allocated for them.
    void RequireItems(std::uint64_t count, std::uint64_t itemSize) const {
        if (count > Remaining() / itemSize) ThrowEndOfData();
    }

    std::uint8_t ReadByte() {
        if (position >= data.size()) ThrowEndOfData();
        return data[position++];
    }

    std::span<const std::uint8_t> ReadBytes(std::size_t count) {
        if (count > Remaining()) ThrowEndOfData();
        const auto bytes = data.subspan(position, count);
        position += count;
        return bytes;
    }

    template <class T>
    requires std::is_arithmetic_v<T> T ReadLittleEndian() {
        RequireItems(sizeof(T), 1);
        T value;
        std::memcpy(&value, data.data() + position, sizeof(T));
        position += sizeof(T);
        return value;
    }

    // Unsigned LEB128 of at most five bytes whose value fits a signed 32-bit length.
    std::int32_t Read7BitEncodedLength() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const std::uint8_t byte = ReadByte();
            value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                // A fifth byte above 7 would make the length negative or overflow.
                if (shift == 28 && byte > 0x07) {
                    throw FormatException("Length prefix out of range");
                }
                return static_cast<std::int32_t>(value);
            }
        }
        throw FormatException("Length prefix longer than five bytes");
    }

    // Guards the nesting of objects: only a type that contains itself can nest without
    // bound, and hostile data must not turn that into a stack overflow.
    class NestingScope {
    public:
        explicit NestingScope(BinaryReader& reader) : owner(reader) {
            if (++owner.depth > MaxNestingDepth) {
                --owner.depth;
                throw FormatException("Objects nested too deeply");
            }
        }
        ~NestingScope() { --owner.depth; }
        NestingScope(const NestingScope&) = delete;
        NestingScope& operator=(const NestingScope&) = delete;

    private:
        BinaryReader& owner;
    };

private:
    static constexpr int MaxNestingDepth = 128;

    [[noreturn]] static void ThrowEndOfData() { throw EndOfDataException(); }

    std::span<const std::uint8_t> data;
    std::size_t position = 0;
    int depth = 0;
};

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
