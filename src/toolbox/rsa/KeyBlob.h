#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// RSA keys in the CryptoAPI blob layout that crosses the wire: a 20-byte head (blob type,
// version 2, reserved, algorithm, magic, bit length, public exponent), then the big numbers
// least significant byte first. Public blob: the modulus. Private blob: the modulus, both
// primes, both CRT exponents, the coefficient and the private exponent.
namespace Com::Quarnel::PackrelToolbox::RSA::KeyBlob {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using KeyHandle = std::unique_ptr<EVP_PKEY, KeyDeleter>;

constexpr std::size_t HeadSize = 20;

// Throws CryptographicException for a blob of the wrong size, type, version, algorithm,
// magic or bit length, or whose numbers cannot form an RSA key.
KeyHandle Import(std::span<const std::uint8_t> blob);

std::vector<std::uint8_t> ExportPublic(const EVP_PKEY* key);
// Throws CryptographicException when the key has no private part.
std::vector<std::uint8_t> ExportPrivate(const EVP_PKEY* key);

bool HasPrivatePart(const EVP_PKEY* key);

}  // namespace Com::Quarnel::PackrelToolbox::RSA::KeyBlob
