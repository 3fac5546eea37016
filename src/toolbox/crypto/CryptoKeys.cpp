/*
 * Turns GUIDs, raw bytes or texts into the key and IV bytes that a cipher is later built from.
 */
#include "toolbox/crypto/CryptoKeys.h"

#include "toolbox/serialization/Utf8.h"

#include <utility>

namespace Com::Quarnel::PackrelToolbox::Crypto {

namespace {

std::vector<std::uint8_t> GuidBytes(const Serialization::Guid& guid) {
    const auto& bytes = guid.ToByteArray();
    return {bytes.begin(), bytes.end()};
}

// One ASCII byte stands for one UTF-16 unit, so cutting the bytes cuts the text by characters.
std::vector<std::uint8_t> FixedLengthAscii(std::string_view text) {
    std::vector<std::uint8_t> bytes = Serialization::AsciiBytes(text);
    // One resize does both jobs: "abc" gains 13 spaces, and a 20-character text loses its last 4.
    bytes.resize(CryptoKeys::KeyLength, ' ');
    return bytes;
}

}  // namespace

CryptoKeys::CryptoKeys(const Serialization::Guid& keyGuid, const Serialization::Guid& ivGuid)
    : key(GuidBytes(keyGuid)), iv(GuidBytes(ivGuid)) {}

// Lengths are not checked here; a wrong one surfaces as an exception when a CryptoTransform is
// built from these keys.
CryptoKeys::CryptoKeys(std::vector<std::uint8_t> keyBytes, std::vector<std::uint8_t> ivBytes)
    : key(std::move(keyBytes)), iv(std::move(ivBytes)) {}

CryptoKeys::CryptoKeys(std::string_view keyText, std::string_view ivText)
    : key(FixedLengthAscii(keyText)), iv(FixedLengthAscii(ivText)) {}

}  // namespace Com::Quarnel::PackrelToolbox::Crypto
