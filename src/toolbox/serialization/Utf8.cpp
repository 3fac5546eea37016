/*
 * Converts single UTF-16 units to and from UTF-8 and reduces UTF-8 text to ASCII. To decode, a
 * caller passes the lead byte to Utf8SequenceLength, gathers that many bytes and hands them to
 * DecodeUtf8Unit, which checks the rest. Characters needing four bytes take two units, so the
 * single-unit functions refuse them, while AsciiBytes accepts them.
 */
#include "toolbox/serialization/Utf8.h"

#include "toolbox/serialization/Exceptions.h"

#include <stdexcept>

namespace Com::Quarnel::PackrelToolbox::Serialization {

namespace {

bool IsSurrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

}  // namespace

Utf8Unit EncodeUtf8(char16_t unit) {
    Utf8Unit encoded;
    if (unit < 0x80) {
        encoded.Bytes = {static_cast<std::uint8_t>(unit)};
        encoded.Length = 1;
    } else if (unit < 0x800) {
        encoded.Bytes = {static_cast<std::uint8_t>(0xC0 | (unit >> 6)),
                         static_cast<std::uint8_t>(0x80 | (unit & 0x3F))};
        encoded.Length = 2;
    } else if (IsSurrogate(unit)) {
        throw std::invalid_argument("A lone surrogate cannot be written as a character");
    } else {
        // 0x20AC becomes E2 82 AC. Surrogates also fall in this range, so they must be rejected
        // before this branch.
        encoded.Bytes = {static_cast<std::uint8_t>(0xE0 | (unit >> 12)),
                         static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3F)),
                         static_cast<std::uint8_t>(0x80 | (unit & 0x3F))};
        encoded.Length = 3;
    }
    return encoded;
}

// Zero means no valid lead: continuation bytes, C0 and C1 (which could only start over-long
// forms), and F0 upwards.
std::size_t Utf8SequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    return 0;
}

// Needs a non-empty sequence whose size matches its lead byte. C3 A9 gives 3, then 3 * 64 + 0x29 =
// 0xE9.
char16_t DecodeUtf8Unit(std::span<const std::uint8_t> sequence) {
    std::uint32_t unit = sequence[0];
    if (sequence.size() == 2) unit &= 0x1F;
    if (sequence.size() == 3) unit &= 0x0F;
    for (std::size_t at = 1; at < sequence.size(); ++at) {
        if ((sequence[at] & 0xC0) != 0x80) throw FormatException("Invalid UTF-8 character");
        unit = (unit << 6) | (sequence[at] & 0x3Fu);
    }
    // Rejects over-long three-byte forms such as E0 80 80.
    if ((sequence.size() == 3 && unit < 0x800) || IsSurrogate(unit)) {
        throw FormatException("Invalid UTF-8 character");
    }
    return static_cast<char16_t>(unit);
}

std::vector<std::uint8_t> AsciiBytes(std::string_view utf8) {
    std::vector<std::uint8_t> ascii;
    ascii.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[at]);
        if (lead < 0x80) {
            ascii.push_back(lead);
            ++at;
            continue;
        }
        // A well-formed sequence of two or three bytes is one UTF-16 unit, of four bytes a
        // surrogate pair (two units); anything else counts as one malformed unit per byte.
        const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : Utf8SequenceLength(lead);
        bool wellFormed = length > 1 && at + length <= utf8.size();
        for (std::size_t next = 1; wellFormed && next < length; ++next) {
            wellFormed = (static_cast<std::uint8_t>(utf8[at + next]) & 0xC0) == 0x80;
        }
        // Advancing one byte lets the next be judged afresh: C3 followed by "A" gives "?A".
        if (!wellFormed) {
            ascii.push_back('?');
            ++at;
            continue;
        }
        ascii.insert(ascii.end(), length == 4 ? 2 : 1, '?');
        at += length;
    }
    return ascii;
}

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
