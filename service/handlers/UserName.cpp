/*
 * Decides which texts may be user names and derives the key under which differently written names
 * compare equal. IsUserName also builds the key, so a name with nothing visible in it is turned
 * down.
 */
#include "service/handlers/UserName.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <stdexcept>

namespace Orbvale::Service::Handlers {

namespace {

bool IsControl(UChar32 point) {
    const auto type = static_cast<UCharCategory>(u_charType(point));
    return type == U_CONTROL_CHAR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

bool IsInvisibleControl(UChar32 point) {
    return u_charType(point) == U_FORMAT_CHAR || u_hasBinaryProperty(point, UCHAR_BIDI_CONTROL);
}

const icu::Normalizer2& CaseFolding() {
    // ICU owns this shared instance, so it is handed out by reference and must not be deleted.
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
        // Moves at past the code point and sets point negative when the bytes are malformed.
        U8_NEXT(bytes, at, length, point);
        if (point < 0) return false;
        visit(point);
    }
    return true;
}

}  // namespace

bool IsUserName(std::string_view text) {
    // UTF-8 takes at most 4 bytes per code point, so anything longer is over the limit and need
    // not be decoded.
    if (text.size() > MaxUserNameCharacters * 4) return false;
    std::size_t characters = 0;
    bool control = false;
    const bool wellFormed = ForEachCodePoint(text, [&](UChar32 point) {
        ++characters;
        control = control || IsControl(point);
    });
    // The key is built last, since UserNameKey ignores whether decoding succeeded.
    return wellFormed && !control && characters >= 1 && characters <= MaxUserNameCharacters &&
           !UserNameKey(text).empty();
}

std::string UserNameKey(std::string_view name) {
    icu::UnicodeString visible;
    ForEachCodePoint(name, [&](UChar32 point) {
        // Dropped before folding, so names differing only in invisible characters share a key.
        if (!IsInvisibleControl(point)) visible.append(point);
    });
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString folded = CaseFolding().normalize(visible, status);
    if (U_FAILURE(status)) throw std::runtime_error("A user name does not fold");

    icu::UnicodeString key;
    bool spacePending = false;
    // Steps by code point, so a surrogate pair is not split.
    for (std::int32_t at = 0; at < folded.length(); at = folded.moveIndex32(at, 1)) {
        const UChar32 point = folded.char32At(at);
        if (u_isUWhiteSpace(point)) {
            // White space is only remembered here and written as one space once something follows:
            // "  Ann   Lee " becomes "ann lee".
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

}  // namespace Orbvale::Service::Handlers
