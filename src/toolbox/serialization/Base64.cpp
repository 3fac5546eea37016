/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time through a
 * 24-bit group. Encoding takes its digits from Alphabet, and decoding uses a table built from it
 * at compile time, so the two cannot disagree. Decoding skips spaces, tabs and line breaks but
 * demands complete, padded groups.
 */
#include "toolbox/serialization/Exceptions.h"
#include "toolbox/serialization/Serialization.h"

#include <array>

namespace Com::Quarnel::PackrelToolbox::Serialization {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t NotBase64 = -1;
constexpr std::int8_t Padding = -2;
constexpr std::int8_t Whitespace = -3;

// Digits map to 0 to 63, so the negative markers cannot clash with a digit's value.
constexpr std::array<std::int8_t, 256> DecodeTable = [] {
    std::array<std::int8_t, 256> table{};
    table.fill(NotBase64);
    for (int index = 0; index < 64; ++index) {
        table[static_cast<unsigned char>(Alphabet[index])] = static_cast<std::int8_t>(index);
    }
    table['='] = Padding;
    for (unsigned char space : {' ', '\t', '\r', '\n'}) table[space] = Whitespace;
    return table;
}();

[[noreturn]] void Malformed() {
    throw FormatException("The text is not valid Base64");
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t at = 0;
    for (; at + 3 <= bytes.size(); at += 3) {
        const std::uint32_t group = (bytes[at] << 16) | (bytes[at + 1] << 8) | bytes[at + 2];
        text.push_back(Alphabet[group >> 18]);
        text.push_back(Alphabet[(group >> 12) & 0x3F]);
        text.push_back(Alphabet[(group >> 6) & 0x3F]);
        text.push_back(Alphabet[group & 0x3F]);
    }
    const std::size_t left = bytes.size() - at;
    if (left > 0) {
        // One byte left gives two digits and two paddings: 4D becomes the group 4D0000, whose
        // digits 19 and 16 are written TQ==.
        const std::uint32_t group = (bytes[at] << 16) | (left == 2 ? bytes[at + 1] << 8 : 0);
        text.push_back(Alphabet[group >> 18]);
        text.push_back(Alphabet[(group >> 12) & 0x3F]);
        text.push_back(left == 2 ? Alphabet[(group >> 6) & 0x3F] : '=');
        text.push_back('=');
    }
    return text;
}

std::vector<std::uint8_t> Base64Decode(std::string_view base64EncodedData) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(base64EncodedData.size() / 4 * 3);
    std::uint32_t group = 0;
    int digits = 0;
    int paddings = 0;
    bool padded = false;
    for (const char character : base64EncodedData) {
        // The cast keeps characters above 127 from becoming negative indexes where char is signed.
        const std::int8_t value = DecodeTable[static_cast<unsigned char>(character)];
        if (value == Whitespace) continue;
        // Nothing but whitespace may follow a padded group.
        if (value == NotBase64 || padded) Malformed();
        if (value == Padding) {
            // Padding only completes a group of two or three digits.
            if (digits < 2) Malformed();
            ++paddings;
        } else {
            // A digit may not follow a padding within a group, as in TQ=A.
            if (paddings > 0) Malformed();
            group = (group << 6) | static_cast<std::uint32_t>(value);
            ++digits;
        }
        if (digits + paddings == 4) {
            // Moves the digits up to where a full group has them: TQ== holds 0x4D0 after its two
            // digits, and shifting by 12 makes it 0x4D0000.
            group <<= 6 * paddings;
            const std::uint8_t decoded[] = {static_cast<std::uint8_t>(group >> 16),
                                            static_cast<std::uint8_t>(group >> 8),
                                            static_cast<std::uint8_t>(group)};
            // Two digits carry one byte, three carry two and four carry three.
            bytes.insert(bytes.end(), decoded, decoded + (digits - 1));
            padded = paddings > 0;
            group = 0;
            digits = 0;
            paddings = 0;
        }
    }
    // Rejects a text that ends inside a group, such as TQ without its paddings.
    if (digits + paddings != 0) Malformed();
    return bytes;
}

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
