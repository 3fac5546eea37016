/*
 * Builds the key pair purely from the identifier's text, so the same device identifier gives the
 * same keys.
 */
#include "data/LocalKeys.h"

#include "data/Utils.h"
#include "toolbox/serialization/Guid.h"

#include <cstddef>

namespace Orbvale {

namespace {

constexpr std::size_t KeyDigits = 32;

}  // namespace

Com::Quarnel::PackrelToolbox::Crypto::CryptoKeys DeriveLocalKeys(
    std::string_view deviceIdentifier) {
    using Com::Quarnel::PackrelToolbox::Serialization::Guid;
    // A shorter identifier passes through substr unchanged, leaving Guid::Parse to judge it.
    const std::string_view digits = deviceIdentifier.substr(0, KeyDigits);
    return {Guid::Parse(digits), Guid::Parse(Utils::Reverse(digits))};
}

}  // namespace Orbvale
