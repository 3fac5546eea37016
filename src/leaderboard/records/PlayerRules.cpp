#include "leaderboard/records/PlayerRules.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>

namespace Com::Quarnel::Tallyo::PlayerRules {

namespace {

// The longest address mail can carry, and the longest local part before its "@".
constexpr std::size_t MaxAddressBytes = 254;
constexpr std::size_t MaxLocalPartBytes = 64;
// The pattern's nested repetitions can backtrack for a very long time on a crafted address;
// a real address needs a few hundred steps, so a match that needs more than this is no match.
constexpr std::uint32_t MatchStepLimit = 5'000;

// The game's pattern with each word class written out: its "\w" means any Unicode letter,
// digit, mark or connector punctuation, which PCRE2's own \w does not quite cover.
constexpr const char* Pattern =
    R"(^(([\p{L}\p{N}\p{M}\p{Pc}-]+\.)+[\p{L}\p{N}\p{M}\p{Pc}-]+|([a-zA-Z]{1}|[\p{L}\p{N}\p{M}\p{Pc}-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\p{L}\p{N}\p{M}\p{Pc}-]+\.)+[a-zA-Z]{2,4})$)";

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};

struct ContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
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

pcre2_match_context* BoundedMatch() {
    static const std::unique_ptr<pcre2_match_context, ContextDeleter> context = [] {
        std::unique_ptr<pcre2_match_context, ContextDeleter> made(
            pcre2_match_context_create(nullptr));
        if (!made) throw std::bad_alloc();
        pcre2_set_match_limit(made.get(), MatchStepLimit);
        pcre2_set_depth_limit(made.get(), MatchStepLimit);
        return made;
    }();
    return context.get();
}

bool IsControl(UChar32 point) {
    const auto type = static_cast<UCharCategory>(u_charType(point));
    return type == U_CONTROL_CHAR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

bool IsInvisibleControl(UChar32 point) {
    return u_charType(point) == U_FORMAT_CHAR || u_hasBinaryProperty(point, UCHAR_BIDI_CONTROL);
}

const icu::Normalizer2& CaseFolding() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* folding = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status) || !folding) throw std::runtime_error("ICU has no NFKC case folding");
    return *folding;
}

// Calls visit with each code point of text; false as soon as the UTF-8 is malformed.
template <class Visit>
bool ForEachCodePoint(std::string_view text, Visit&& visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t at = 0; at < length;) {
        UChar32 point = 0;
        U8_NEXT(bytes, at, length, point);
        if (point < 0) return false;
        visit(point);
    }
    return true;
}

}  // namespace

bool IsEmailAddress(std::string_view text) {
    if (text.empty() || text.size() > MaxAddressBytes) return false;
    const std::size_t at = text.rfind('@');
    if (at == std::string_view::npos || at > MaxLocalPartBytes) return false;
    const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create_from_pattern(CompiledPattern(), nullptr), &pcre2_match_data_free);
    // Malformed UTF-8 or a match beyond the step limit fails with an error code: no match
    // either.
    return pcre2_match(CompiledPattern(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                       0, match.get(), BoundedMatch()) >= 0;
}

bool IsUserName(std::string_view text) {
    if (text.size() > MaxUserNameCharacters * 4) return false;
    std::size_t characters = 0;
    bool control = false;
    const bool wellFormed = ForEachCodePoint(text, [&](UChar32 point) {
        ++characters;
        control = control || IsControl(point);
    });
    return wellFormed && !control && characters >= 1 && characters <= MaxUserNameCharacters &&
           !UserNameKey(text).empty();
}

std::string UserNameKey(std::string_view name) {
    icu::UnicodeString visible;
    ForEachCodePoint(name, [&](UChar32 point) {
        if (!IsInvisibleControl(point)) visible.append(point);
    });
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString folded = CaseFolding().normalize(visible, status);
    if (U_FAILURE(status)) throw std::runtime_error("A user name does not fold");

    icu::UnicodeString key;
    bool spacePending = false;
    for (std::int32_t at = 0; at < folded.length(); at = folded.moveIndex32(at, 1)) {
        const UChar32 point = folded.char32At(at);
        if (u_isUWhiteSpace(point)) {
            spacePending = !key.isEmpty();
            continue;
        }
        if (spacePending) key.append(UChar32{' '});
        spacePending = false;
        key.append(point);
    }
    std::string text;
    key.toUTF8String(text);
    return text;
}

}  // namespace Com::Quarnel::Tallyo::PlayerRules
