/*
 * Decodes one value at a time from a BinaryReader, picking the branch for the value's type at
 * compile time. Numbers are little-endian, and composite values are read part by part in the order
 * ValueWriter puts them out, so a change on one side needs the same change on the other. No type
 * tag is read here: the caller must already know which type comes next.
 */
#pragma once

#include "toolbox/serialization/BinaryReader.h"
#include "toolbox/serialization/Exceptions.h"
#include "toolbox/serialization/TypeKinds.h"
#include "toolbox/serialization/Utf8.h"
#include "toolbox/serialization/ValueWriter.h"

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Com::Quarnel::PackrelToolbox::Serialization {

// Reads single values of the value kinds, the inverse of ValueWriter.
class ValueReader {
public:
    template <ValueKind T>
    static void GetValue(BinaryReader& reader, T& value) {
        if constexpr (std::same_as<T, bool>) {
            value = reader.ReadByte() != 0;
        } else if constexpr (Integer<T> || FloatingPoint<T>) {
            value = reader.ReadLittleEndian<T>();
        } else if constexpr (std::same_as<T, Decimal>) {
            Decimal read;
            read.Lo = reader.ReadLittleEndian<std::uint32_t>();
            read.Mid = reader.ReadLittleEndian<std::uint32_t>();
            read.Hi = reader.ReadLittleEndian<std::uint32_t>();
            read.Flags = reader.ReadLittleEndian<std::uint32_t>();
            // Tested on the local copy, so value keeps its old content when the flags are
            // rejected.
            if (!read.IsValid()) throw FormatException("Invalid decimal flags");
            value = read;
        } else if constexpr (std::same_as<T, char16_t>) {
            value = ReadCharacter(reader);
        } else if constexpr (std::same_as<T, std::string>) {
            // The length prefix counts bytes, not characters, and the bytes are copied without a
            // UTF-8 check.
            const auto bytes =
                reader.ReadBytes(static_cast<std::size_t>(reader.Read7BitEncodedLength()));
            value.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        } else if constexpr (std::same_as<T, Guid>) {
            value = Guid(reader.ReadBytes(Guid::Size).template first<Guid::Size>());
        } else if constexpr (std::same_as<T, DateTime>) {
            value = DateTime(reader.ReadLittleEndian<std::int64_t>());
        } else if constexpr (std::same_as<T, DateTimeOffset>) {
            // Read in a statement of its own because C++ does not fix the order in which function
            // arguments are evaluated; the clock time must be taken before the offset.
            const DateTime clockTime(reader.ReadLittleEndian<std::int64_t>());
            value = DateTimeOffset(clockTime,
                                   std::chrono::minutes(reader.ReadLittleEndian<std::int16_t>()));
        } else if constexpr (std::same_as<T, BitArray>) {
            const std::int32_t count = reader.ReadLittleEndian<std::int32_t>();
            // Has to come before the conversion to a size: a count of -16 would give -1 bytes,
            // which as std::size_t is a huge length.
            if (count < 0) throw std::invalid_argument("Negative bit count");
            value = BitArray(
                reader.ReadBytes(static_cast<std::size_t>(ValueWriter::BitsToBytes(count))), count);
        } else {
            static_assert(Enumeration<T>);
            value = static_cast<T>(reader.ReadByte());
        }
    }

private:
    static char16_t ReadCharacter(BinaryReader& reader) {
        const std::uint8_t lead = reader.ReadByte();
        // The lead byte alone tells how many bytes follow, so nothing beyond the character is
        // consumed. For E2 82 AC the lead E2 gives length 3, two more bytes are read, and the
        // result is U+20AC.
        const std::size_t length = Utf8SequenceLength(lead);
        if (length == 0) throw FormatException("Invalid UTF-8 character");
        if (length == 1) return lead;
        std::array<std::uint8_t, 3> sequence{lead};
        const auto rest = reader.ReadBytes(length - 1);
        std::copy(rest.begin(), rest.end(), sequence.begin() + 1);
        return DecodeUtf8Unit(std::span(sequence).first(length));
    }
};

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
