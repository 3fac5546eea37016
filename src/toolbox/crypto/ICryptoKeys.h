#pragma once

#include <cstdint>
#include <vector>

namespace Com::Quarnel::PackrelToolbox::Crypto {

// The AES key (16, 24 or 32 bytes) and the 16-byte IV that one call of Encryption uses.
class ICryptoKeys {
public:
    virtual ~ICryptoKeys() = default;
    virtual const std::vector<std::uint8_t>& Key() const = 0;
    virtual const std::vector<std::uint8_t>& IV() const = 0;
};

}  // namespace Com::Quarnel::PackrelToolbox::Crypto
