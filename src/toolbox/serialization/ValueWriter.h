/*
 * Encodes one value at a time into a BinaryWriter, with the layout chosen at compile time from the
 * value's type. Fixed-size values go out without a prefix, while strings and bit arrays start with
 * their length so that ValueReader knows where they end. The order of the writes within a branch
 * is the format itself.
 */
#pragma once

#include "toolbox/serialization/BinaryWriter.h"
#include "toolbox/serialization/TypeKinds.h"
#include "toolbox/serialization/Utf8.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace Com::Quarnel::PackrelToolbox::Serialization {

// Writes single values of the value kinds; which types those are is settled at compile time.
class ValueWriter {
public:
    template <ValueKind T>
    static void WriteValue(BinaryWriter& writer, const T& value) {
        if constexpr (std::same_as<T, bool>) {
            writer.WriteByte(value ? 0x01 : 0x00);
        } else if constexpr (Integer<T> || FloatingPoint<T>) {
            writer.WriteLittleEndian(value);
        } else if constexpr (std::same_as<T, Decimal>) {
            writer.WriteLittleEndian(value.Lo);
            writer.WriteLittleEndian(value.Mid);
            writer.WriteLittleEndian(value.Hi);
            writer.WriteLittleEndian(value.Flags);
        } else if constexpr (std::same_as<T, char16_t>) {
            // Encoded before anything is written, so a lone surrogate throws without leaving part
            // of a character in the output.
            const Utf8Unit encoded = EncodeUtf8(value);
            writer.WriteBytes(std::span(encoded.Bytes).first(encoded.Length));
        } else if constexpr (std::same_as<T, std::string>) {
            // Longer strings are refused before the cast to 32 bits below, which would otherwise
            // cut the length down and leave a prefix that does not match the bytes.
            if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
                throw std::length_error("String too long to be written");
            }
            writer.Write7BitEncoded(static_cast<std::uint32_t>(value.size()));
            writer.WriteBytes({reinterpret_cast<const std::uint8_t*>(value.data()), value.size()});
        } else if constexpr (std::same_as<T, Guid>) {
            writer.WriteBytes(value.ToByteArray());
        } else if constexpr (std::same_as<T, DateTime>) {
            writer.WriteLittleEndian(value.Ticks());
        } else if constexpr (std::same_as<T, DateTimeOffset>) {
            writer.WriteLittleEndian(value.ClockDateTime().Ticks());
            writer.WriteLittleEndian(static_cast<std::int16_t>(value.Offset().count()));
        } else if constexpr (std::same_as<T, BitArray>) {
            // The prefix is the number of bits, not bytes: 10 bits are written as the count 10
            // followed by 2 bytes, and the reader works out the 2 with BitsToBytes.
            writer.WriteLittleEndian(value.Count());
            writer.WriteBytes(value.Bytes());
        } else {
            static_assert(Enumeration<T>);
            // Only the low byte of the 32-bit value is kept.
            writer.WriteByte(static_cast<std::uint8_t>(static_cast<std::int32_t>(value)));
        }
    }

    // The byte count of a bit array of count bits: count / 8 rounded up.
    static constexpr std::int32_t BitsToBytes(std::int32_t count) {
        // Widened to 64 bits because adding 7 to a count near the 32-bit maximum would overflow. A
        // count of 10 gives 17 / 8 = 2, 8 gives 15 / 8 = 1, and 0 gives 0.
        return static_cast<std::int32_t>((static_cast<std::int64_t>(count) + 7) / 8);
    }
};

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
