#pragma once

#include "toolbox/crypto/ICryptoKeys.h"
#include "toolbox/serialization/Guid.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Com::Quarnel::PackrelToolbox::Crypto {

// A key and IV fixed at construction.
class CryptoKeys : public ICryptoKeys {
public:
    // Texts are cut or space-padded to this many characters before they become bytes.
    static constexpr std::size_t KeyLength = 16;

    // Each GUID's 16 bytes in their stored order.
    CryptoKeys(const Serialization::Guid& key, const Serialization::Guid& iv);
    CryptoKeys(std::vector<std::uint8_t> key, std::vector<std::uint8_t> iv);
    // Each text (UTF-8) as ASCII, one byte per UTF-16 unit with '?' for anything outside
    // ASCII, cut to KeyLength or padded on the right with spaces.
    CryptoKeys(std::string_view key, std::string_view iv);

    const std::vector<std::uint8_t>& Key() const override { return key; }
    const std::vector<std::uint8_t>& IV() const override { return iv; }

private:
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> iv;
};

}  // namespace Com::Quarnel::PackrelToolbox::Crypto
