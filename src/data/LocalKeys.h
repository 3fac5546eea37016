#pragma once

#include "toolbox/crypto/CryptoKeys.h"

#include <string_view>

namespace Orbvale {

// The keys that protect the records stored on this device, derived from its identifier and
// never stored: the key from the identifier's first 32 hex digits, the IV from the same digits
// in reverse order. Throws FormatException when those are not 32 hex digits.
Com::Quarnel::PackrelToolbox::Crypto::CryptoKeys DeriveLocalKeys(std::string_view deviceIdentifier);

}  // namespace Orbvale
