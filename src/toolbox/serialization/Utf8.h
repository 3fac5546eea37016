#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Com::Quarnel::PackrelToolbox::Serialization {

// One UTF-16 code unit as UTF-8, 1 to 3 bytes. Throws std::invalid_argument for a lone
// surrogate, which has no UTF-8 form of its own.
struct Utf8Unit {
    std::array<std::uint8_t, 3> Bytes{};
    std::size_t Length = 0;
};
Utf8Unit EncodeUtf8(char16_t unit);

// The length of the UTF-8 sequence that starts with lead (1 to 3), or 0 when lead cannot
// start the encoding of a single UTF-16 code unit.
std::size_t Utf8SequenceLength(std::uint8_t lead);

// Decodes one complete sequence of Utf8SequenceLength(sequence[0]) bytes; throws
// FormatException for a malformed, over-long or surrogate encoding.
char16_t DecodeUtf8Unit(std::span<const std::uint8_t> sequence);

// Text as ASCII, one byte per UTF-16 code unit: each unit outside ASCII (and each malformed
// UTF-8 byte) becomes '?' (0x3F).
std::vector<std::uint8_t> AsciiBytes(std::string_view utf8);

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
