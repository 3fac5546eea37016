#include "toolbox/serialization/Guid.h"

#include "toolbox/serialization/Exceptions.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace Com::Quarnel::PackrelToolbox::Serialization {

namespace {

// Text position of each byte's two hex digits: the first three groups are little-endian
// numbers, so their bytes appear reversed in the text.
constexpr std::array<std::size_t, Guid::Size> TextOrder{3, 2, 1,  0,  5,  4,  7,  6,
                                                        8, 9, 10, 11, 12, 13, 14, 15};

int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

// The 32 hex digits of the text, or nothing when its shape is not one we accept.
std::optional<std::array<char, 32>> ExtractDigits(std::string_view text) {
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') ||
                              (text.front() == '(' && text.back() == ')'))) {
        text = text.substr(1, 36);
    }
    std::array<char, 32> digits{};
    std::size_t count = 0;
    if (text.size() == 36) {
        for (std::size_t at = 0; at < text.size(); ++at) {
            const bool dashPlace = at == 8 || at == 13 || at == 18 || at == 23;
            if (dashPlace != (text[at] == '-')) return std::nullopt;
            if (!dashPlace) digits[count++] = text[at];
        }
    } else if (text.size() == 32) {
        for (char digit : text) digits[count++] = digit;
    } else {
        return std::nullopt;
    }
    return digits;
}

}  // namespace

Guid::Guid(std::span<const std::uint8_t, Size> source) {
    std::copy(source.begin(), source.end(), bytes.begin());
}

Guid Guid::NewGuid() {
    // Ids double as unguessable permissions, so they come from the kernel's secure source: one
    // call, without opening a device file for each id.
    std::array<std::uint8_t, Size> random{};
    std::size_t filled = 0;
    while (filled < Size) {
        const ssize_t got = getrandom(random.data() + filled, Size - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("The system's random source is not available");
        }
        filled += static_cast<std::size_t>(got);
    }
    // Version 4 in the high nibble of the third group (stored little-endian, so byte 7) and
    // the RFC 4122 variant in byte 8.
    random[7] = static_cast<std::uint8_t>((random[7] & 0x0F) | 0x40);
    random[8] = static_cast<std::uint8_t>((random[8] & 0x3F) | 0x80);
    return Guid(random);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    const auto digits = ExtractDigits(text);
    if (!digits) return std::nullopt;
    std::array<std::uint8_t, Size> parsed{};
    for (std::size_t index = 0; index < Size; ++index) {
        const int high = HexValue((*digits)[2 * index]);
        const int low = HexValue((*digits)[2 * index + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        parsed[TextOrder[index]] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Guid(parsed);
}

Guid Guid::Parse(std::string_view text) {
    if (auto parsed = TryParse(text)) return *parsed;
    throw FormatException("Unrecognised GUID format");
}

std::string Guid::ToString() const {
    static constexpr char HexDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t index = 0; index < Size; ++index) {
        if (index == 4 || index == 6 || index == 8 || index == 10) text.push_back('-');
        const std::uint8_t byte = bytes[TextOrder[index]];
        text.push_back(HexDigits[byte >> 4]);
        text.push_back(HexDigits[byte & 0x0F]);
    }
    return text;
}

}  // namespace Com::Quarnel::PackrelToolbox::Serialization

std::size_t std::hash<Com::Quarnel::PackrelToolbox::Serialization::Guid>::operator()(
    const Com::Quarnel::PackrelToolbox::Serialization::Guid& guid) const {
    std::size_t hash = 1469598103934665603ull;
    for (std::uint8_t byte : guid.ToByteArray()) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}
