#include "service/handlers/EmailAddress.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <stdexcept>

namespace Orbvale::Service::Handlers {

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

}  // namespace Orbvale::Service::Handlers
