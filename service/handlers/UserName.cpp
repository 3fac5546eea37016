#include "service/handlers/UserName.h"

#include <cstdint>

namespace Orbvale::Service::Handlers {

namespace {

// The code point that starts at text[at], advancing at; -1 for malformed UTF-8.
std::int32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(text[at++]);
    int length = 0;
    std::int32_t point = 0;
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0) {
        length = 1;
        point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2;
        point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3;
        point = lead & 0x07;
    } else {
        return -1;
    }
    for (int i = 0; i < length; ++i) {
        if (at >= text.size()) return -1;
        const auto next = static_cast<std::uint8_t>(text[at++]);
        if ((next & 0xC0) != 0x80) return -1;
        point = (point << 6) | (next & 0x3F);
    }
    static constexpr std::int32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    const bool overlong = point < Smallest[length];
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return overlong || surrogate || point > 0x10FFFF ? -1 : point;
}

bool IsControl(std::int32_t point) {
    return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0x2028 || point == 0x2029;
}

}  // namespace

bool IsUserName(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        const std::int32_t point = NextCodePoint(text, at);
        if (point < 0 || IsControl(point)) return false;
    }
    return characters >= 1 && characters <= MaxUserNameCharacters;
}

}  // namespace Orbvale::Service::Handlers
