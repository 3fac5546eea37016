/*
 * Turns key blobs into OpenSSL keys and back. Import checks the head and the exact length before
 * it reads a big number, then gathers the numbers in a parameter builder from which OpenSSL makes
 * the key. Both exports start from the same Head, and the private one then appends the numbers in
 * the order of PrivateParts, the table that Import walks too, so both directions share one layout.
 * The numbers are fixed-width fields found by offset alone.
 */
#include "toolbox/rsa/KeyBlob.h"

#include "toolbox/crypto/CryptographicException.h"
#include "toolbox/rsa/OpenSslKey.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/param_build.h>

#include <array>
#include <cstring>

namespace Com::Quarnel::PackrelToolbox::RSA {

// Defined here because Key is complete only where OpenSslKey.h is included; deleting it as an
// incomplete type would not run the destructor that frees the EVP_PKEY.
void KeyDeleter::operator()(Key* key) const {
    delete key;
}

}  // namespace Com::Quarnel::PackrelToolbox::RSA

namespace Com::Quarnel::PackrelToolbox::RSA::KeyBlob {

namespace {

using Crypto::CryptographicException;

constexpr std::uint8_t PublicKeyBlob = 0x06;
constexpr std::uint8_t PrivateKeyBlob = 0x07;
constexpr std::uint8_t BlobVersion = 0x02;
// Exports write this one, while Import takes either algorithm, so a signature blob comes back out
// marked for key exchange.
constexpr std::uint32_t KeyExchangeAlgorithm = 0x0000A400;
constexpr std::uint32_t SignatureAlgorithm = 0x00002400;
constexpr std::uint32_t PublicMagic = 0x31415352;   // "RSA1"
constexpr std::uint32_t PrivateMagic = 0x32415352;  // "RSA2"
// Bounds on the bit length a head may claim. At the top a private blob has 20 + 2048 + 5 × 1024 +
// 2048 = 9236 bytes, so the size sums cannot overflow.
constexpr std::uint32_t MinBits = 384;
constexpr std::uint32_t MaxBits = 16384;

// Wipes the value before freeing it, since private numbers pass through this type too.
struct NumberDeleter {
    void operator()(BIGNUM* number) const { BN_clear_free(number); }
};
using Number = std::unique_ptr<BIGNUM, NumberDeleter>;

// The private numbers in blob order, with the size of each in units of bit length / 16.
struct PrivatePart {
    const char* Name;
    // At 1024 bits, 1 means 64 bytes and 2 means 128.
    std::size_t Halves;
};
// Import relies on the positions: entries 0 and 1 are the primes and entry 5 is the private
// exponent. The halves sum to 7, which must match the size Import expects.
constexpr std::array<PrivatePart, 6> PrivateParts{{
    {OSSL_PKEY_PARAM_RSA_FACTOR1, 1},
    {OSSL_PKEY_PARAM_RSA_FACTOR2, 1},
    {OSSL_PKEY_PARAM_RSA_EXPONENT1, 1},
    {OSSL_PKEY_PARAM_RSA_EXPONENT2, 1},
    {OSSL_PKEY_PARAM_RSA_COEFFICIENT1, 1},
    {OSSL_PKEY_PARAM_RSA_D, 2},
}};

[[noreturn]] void Malformed() {
    throw CryptographicException("Bad key blob");
}

// Assembles the bytes lowest first, so 00 A4 00 00 reads as 0x0000A400. The casts come before the
// shifts because a byte of 0x80 or more shifted by 24 would not fit an int. The caller must make
// sure that four bytes exist from at.
std::uint32_t ReadUint32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void AppendUint32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

Number LittleEndianNumber(std::span<const std::uint8_t> bytes) {
    Number number(BN_lebin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
    if (!number) throw CryptographicException("Out of memory reading a key");
    return number;
}

// number starts null so that OpenSSL allocates the BIGNUM; the returned handle then owns it.
Number KeyNumber(const EVP_PKEY* key, const char* name) {
    BIGNUM* number = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &number) != 1) {
        throw CryptographicException("The key lacks a part to export");
    }
    return Number(number);
}

// Pads with zero bytes at the high end up to size, because Import finds each field by offset; a
// number needing more bytes throws.
void AppendNumber(std::vector<std::uint8_t>& bytes, const BIGNUM* number, std::size_t size) {
    const std::size_t at = bytes.size();
    bytes.resize(at + size);
    if (BN_bn2lebinpad(number, bytes.data() + at, static_cast<int>(size)) < 0) {
        throw CryptographicException("A key number does not fit its blob field");
    }
}

std::uint32_t BitLength(const EVP_PKEY* key) {
    return static_cast<std::uint32_t>(EVP_PKEY_get_bits(key));
}

std::vector<std::uint8_t> Head(const EVP_PKEY* key, bool withPrivatePart) {
    const std::uint32_t bits = BitLength(key);
    const Number exponent = KeyNumber(key, OSSL_PKEY_PARAM_RSA_E);
    // The head has four bytes for the exponent, and the cast below would silently cut a longer
    // one.
    if (BN_num_bits(exponent.get()) > 32) throw CryptographicException("Public exponent too large");
    std::vector<std::uint8_t> head{withPrivatePart ? PrivateKeyBlob : PublicKeyBlob, BlobVersion, 0,
                                   0};
    AppendUint32(head, KeyExchangeAlgorithm);
    AppendUint32(head, withPrivatePart ? PrivateMagic : PublicMagic);
    AppendUint32(head, bits);
    AppendUint32(head, static_cast<std::uint32_t>(BN_get_word(exponent.get())));
    AppendNumber(head, KeyNumber(key, OSSL_PKEY_PARAM_RSA_N).get(), bits / 8);
    return head;
}

}  // namespace

KeyHandle Import(std::span<const std::uint8_t> blob) {
    // Must come first: the reads below reach byte 19.
    if (blob.size() < HeadSize) Malformed();
    const bool isPrivate = blob[0] == PrivateKeyBlob;
    const std::uint32_t algorithm = ReadUint32(blob, 4);
    const std::uint32_t bits = ReadUint32(blob, 12);
    const std::uint32_t exponent = ReadUint32(blob, 16);
    // Private blobs need a multiple of 16 bits because their half-length fields take bits / 16
    // bytes.
    if ((blob[0] != PublicKeyBlob && !isPrivate) || blob[1] != BlobVersion || blob[2] != 0 ||
        blob[3] != 0 || (algorithm != KeyExchangeAlgorithm && algorithm != SignatureAlgorithm) ||
        ReadUint32(blob, 8) != (isPrivate ? PrivateMagic : PublicMagic) || bits < MinBits ||
        bits > MaxBits || bits % (isPrivate ? 16 : 8) != 0 || exponent < 3 || exponent % 2 == 0) {
        Malformed();
    }
    const std::size_t modulusSize = bits / 8;
    const std::size_t halfSize = bits / 16;
    // Private blobs add five half-length numbers and the full-length private exponent.
    const std::size_t expectedSize =
        HeadSize + modulusSize + (isPrivate ? 5 * halfSize + modulusSize : 0);
    // For 1024 bits this is 20 + 128 = 148 bytes public and 148 + 5 × 64 + 128 = 596 private. The
    // exact match keeps every subspan below inside the blob.
    if (blob.size() != expectedSize) Malformed();

    const Number modulus = LittleEndianNumber(blob.subspan(HeadSize, modulusSize));
    const Number publicExponent(BN_new());
    if (!publicExponent || BN_set_word(publicExponent.get(), exponent) != 1) Malformed();
    // The key has the blob's own size: the modulus fills its bit length exactly.
    if (!BN_is_odd(modulus.get()) || BN_num_bits(modulus.get()) != static_cast<int>(bits)) {
        Malformed();
    }

    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> builder(OSSL_PARAM_BLD_new(),
                                                                            &OSSL_PARAM_BLD_free);
    if (!builder ||
        OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, publicExponent.get()) != 1) {
        Malformed();
    }
    // The builder keeps only pointers to the numbers until OSSL_PARAM_BLD_to_param copies them, so
    // they must live until then. Growth of the vector moves the handles, not the BIGNUMs.
    std::vector<Number> privateNumbers;
    if (isPrivate) {
        std::size_t at = HeadSize + modulusSize;
        for (const PrivatePart& part : PrivateParts) {
            const std::size_t size = part.Halves * halfSize;
            privateNumbers.push_back(LittleEndianNumber(blob.subspan(at, size)));
            at += size;
            if (OSSL_PARAM_BLD_push_BN(builder.get(), part.Name, privateNumbers.back().get()) != 1)
                Malformed();
        }
        // The primes must multiply to the modulus, or every decryption would give garbage.
        std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> context(BN_CTX_new(), &BN_CTX_free);
        const Number product(BN_new());
        if (!context || !product ||
            BN_mul(product.get(), privateNumbers[0].get(), privateNumbers[1].get(),
                   context.get()) != 1 ||
            BN_cmp(product.get(), modulus.get()) != 0 || BN_is_zero(privateNumbers[5].get())) {
            Malformed();
        }
    }

    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(
        OSSL_PARAM_BLD_to_param(builder.get()), &OSSL_PARAM_free);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), &EVP_PKEY_CTX_free);
    EVP_PKEY* key = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &key, isPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY,
                          params.get()) != 1) {
        Malformed();
    }
    return Key::Adopt(key);
}

std::vector<std::uint8_t> ExportPublic(const Key& key) {
    return Head(key.Pkey.get(), false);
}

std::vector<std::uint8_t> ExportPrivate(const Key& key) {
    if (!HasPrivatePart(key)) throw CryptographicException("The key has no private part");
    const EVP_PKEY* pkey = key.Pkey.get();
    std::vector<std::uint8_t> blob = Head(pkey, true);
    for (const PrivatePart& part : PrivateParts) {
        AppendNumber(blob, KeyNumber(pkey, part.Name).get(), part.Halves * (BitLength(pkey) / 16));
    }
    return blob;
}

// Asks for the private exponent and drops the copy at once; on failure the pointer can still be
// null, which BN_clear_free accepts.
bool HasPrivatePart(const Key& key) {
    BIGNUM* privateExponent = nullptr;
    const bool present =
        EVP_PKEY_get_bn_param(key.Pkey.get(), OSSL_PKEY_PARAM_RSA_D, &privateExponent) == 1;
    BN_clear_free(privateExponent);
    return present;
}

}  // namespace Com::Quarnel::PackrelToolbox::RSA::KeyBlob
