#include "leaderboard/records/PlayerRules.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace Com::Quarnel::Tallyo::PlayerRules {

namespace {

// The game's pattern with each word class written out: its "\w" means any Unicode letter,
// digit, mark or connector punctuation, which PCRE2's own \w does not quite cover.
constexpr const char* Pattern =
    R"(^(([\p{L}\p{N}\p{M}\p{Pc}-]+\.)+[\p{L}\p{N}\p{M}\p{Pc}-]+|([a-zA-Z]{1}|[\p{L}\p{N}\p{M}\p{Pc}-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\p{L}\p{N}\p{M}\p{Pc}-]+\.)+[a-zA-Z]{2,4})$)";

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};

const pcre2_code* CompiledPattern() {
    static const std::unique_ptr<pcre2_code, CodeDeleter> code = [] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* compiled =
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Pattern), PCRE2_ZERO_TERMINATED,
                          PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr);
        if (!compiled) throw std::logic_error("The e-mail pattern does not compile");
        return std::unique_ptr<pcre2_code, CodeDeleter>(compiled);
    }();
    return code.get();
}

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

bool IsEmailAddress(std::string_view text) {
    if (text.empty()) return false;
    const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create_from_pattern(CompiledPattern(), nullptr), &pcre2_match_data_free);
    // Malformed UTF-8 makes the match fail with an error code, which is no match either.
    return pcre2_match(CompiledPattern(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                       0, match.get(), nullptr) >= 0;
}

bool IsUserName(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        const std::int32_t point = NextCodePoint(text, at);
        if (point < 0 || IsControl(point)) return false;
    }
    return characters >= 1 && characters <= MaxUserNameCharacters;
}

}  // namespace Com::Quarnel::Tallyo::PlayerRules
