#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Com::Quarnel::PackrelToolbox::RSA {

// An RSA key as the cipher library holds it. Only the RSA sources see inside (OpenSslKey.h), so
// that users of the toolbox do not compile against the library.
struct Key;
struct KeyDeleter {
    void operator()(Key* key) const;
};
using KeyHandle = std::unique_ptr<Key, KeyDeleter>;

}  // namespace Com::Quarnel::PackrelToolbox::RSA

// RSA keys in the CryptoAPI blob layout that crosses the wire: a 20-byte head (blob type,
// version 2, reserved, algorithm, magic, bit length, public exponent), then the big numbers
// least significant byte first. Public blob: the modulus. Private blob: the modulus, both
// primes, both CRT exponents, the coefficient and the private exponent.
namespace Com::Quarnel::PackrelToolbox::RSA::KeyBlob {

constexpr std::size_t HeadSize = 20;

// Throws CryptographicException for a blob of the wrong size, type, version, algorithm,
// magic or bit length, or whose numbers cannot form an RSA key.
KeyHandle Import(std::span<const std::uint8_t> blob);

std::vector<std::uint8_t> ExportPublic(const Key& key);
// Throws CryptographicException when the key has no private part.
std::vector<std::uint8_t> ExportPrivate(const Key& key);

bool HasPrivatePart(const Key& key);

}  // namespace Com::Quarnel::PackrelToolbox::RSA::KeyBlob
