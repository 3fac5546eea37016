/*
 * Wraps one OpenSSL RSA key and runs PKCS#1 v1.5 encryption and decryption with it. A key comes
 * from Generate or from a blob through KeyBlob. Each operation builds a context on the key, sets
 * the padding and hands the context to EncryptInto or DecryptInto, which append one block's result
 * to a growing vector. The single-block and many-block methods share these helpers, and the latter
 * reuse one context for the whole input. SetinternalKey swaps the held key for another.
 */
#include "toolbox/rsa/RsaEncryption.h"

#include "toolbox/crypto/CryptographicException.h"
#include "toolbox/rsa/OpenSslKey.h"

#include <openssl/core_names.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <memory>

namespace Com::Quarnel::PackrelToolbox::RSA {

namespace {

using Crypto::CryptographicException;
using ContextHandle = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

constexpr unsigned PublicExponent = 65537;

// Throws instead of returning null, so callers use the context unchecked.
ContextHandle ContextFor(EVP_PKEY* key) {
    ContextHandle context(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr), &EVP_PKEY_CTX_free);
    if (!context) throw CryptographicException("Cannot create an RSA context");
    return context;
}

}  // namespace

RsaEncryption::RsaEncryption() : RsaEncryption(Generate(BitEncryption)) {}

RsaEncryption::RsaEncryption(std::span<const std::uint8_t> blob) : key(KeyBlob::Import(blob)) {}

RsaEncryption::RsaEncryption(KeyHandle generated) : key(std::move(generated)) {}

RsaEncryption RsaEncryption::Generate(int keySizeBits) {
    ContextHandle context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), &EVP_PKEY_CTX_free);
    EVP_PKEY* generated = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), keySizeBits) != 1) {
        throw CryptographicException("Cannot set up RSA key generation");
    }
    // A named variable, because the parameter array holds its address until
    // EVP_PKEY_CTX_set_params reads it.
    unsigned exponent = PublicExponent;
    OSSL_PARAM params[] = {OSSL_PARAM_construct_uint(OSSL_PKEY_PARAM_RSA_E, &exponent),
                           OSSL_PARAM_construct_end()};
    if (EVP_PKEY_CTX_set_params(context.get(), params) != 1 ||
        EVP_PKEY_generate(context.get(), &generated) != 1) {
        throw CryptographicException("RSA key generation failed");
    }
    return RsaEncryption(Key::Adopt(generated));
}

namespace {

// The padding contains random bytes, so encrypting the same piece twice gives different blocks.
ContextHandle EncryptionContext(EVP_PKEY* key) {
    ContextHandle context = ContextFor(key);
    if (EVP_PKEY_encrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1) {
        throw CryptographicException("Cannot set up RSA encryption");
    }
    return context;
}

ContextHandle DecryptionContext(EVP_PKEY* key) {
    ContextHandle context = ContextFor(key);
    if (EVP_PKEY_decrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1) {
        throw CryptographicException("Cannot set up RSA decryption");
    }
#ifdef OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION
    // Newer OpenSSL answers bad padding with random bytes; the channel needs the failure.
    unsigned implicitRejection = 0;
    // Zero switches the random answer off, so that bad padding makes EVP_PKEY_decrypt fail and
    // DecryptInto throw.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_uint(OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION, &implicitRejection),
        OSSL_PARAM_construct_end()};
    EVP_PKEY_CTX_set_params(context.get(), params);
#endif
    return context;
}

// Appends the block of one piece to out.
void EncryptInto(EVP_PKEY_CTX* context, std::size_t blockSize, std::span<const std::uint8_t> piece,
                 std::vector<std::uint8_t>& out) {
    // An offset is kept rather than a pointer, since the resize may move the buffer.
    const std::size_t at = out.size();
    out.resize(at + blockSize);
    // written goes in as the room available and comes back as the bytes produced.
    std::size_t written = blockSize;
    if (EVP_PKEY_encrypt(context, out.data() + at, &written, piece.data(), piece.size()) != 1) {
        throw CryptographicException("RSA encryption failed (message too long for the key?)");
    }
    out.resize(at + written);
}

// Appends the message of one block to out.
void DecryptInto(EVP_PKEY_CTX* context, std::size_t blockSize, std::span<const std::uint8_t> block,
                 std::vector<std::uint8_t>& out) {
    const std::size_t at = out.size();
    out.resize(at + blockSize);
    std::size_t written = blockSize;
    // The size check comes first, so a short last block from DecryptBlocks does not reach OpenSSL.
    if (block.size() != blockSize ||
        EVP_PKEY_decrypt(context, out.data() + at, &written, block.data(), block.size()) != 1) {
        // Takes the added bytes off again, leaving out with the earlier messages only.
        out.resize(at);
        throw CryptographicException("The block does not decrypt under this key");
    }
    // The message is shorter than its block, so the surplus must go or the next message would not
    // join up: two 128-byte blocks carrying 117 and 83 bytes give 200, not 256.
    out.resize(at + written);
}

}  // namespace

std::vector<std::uint8_t> RsaEncryption::Encrypt(std::span<const std::uint8_t> bytes) const {
    const ContextHandle context = EncryptionContext(key->Pkey.get());
    std::vector<std::uint8_t> block;
    EncryptInto(context.get(), static_cast<std::size_t>(EVP_PKEY_get_size(key->Pkey.get())), bytes,
                block);
    return block;
}

std::vector<std::uint8_t> RsaEncryption::Decrypt(std::span<const std::uint8_t> value) const {
    if (!HasPrivateKey())
        throw CryptographicException("The key has no private part to decrypt with");
    const ContextHandle context = DecryptionContext(key->Pkey.get());
    std::vector<std::uint8_t> message;
    DecryptInto(context.get(), static_cast<std::size_t>(EVP_PKEY_get_size(key->Pkey.get())), value,
                message);
    return message;
}

// pieceSize must be above zero, as the block count divides by it; a piece longer than the key size
// − 11 bytes makes EncryptInto throw.
std::vector<std::uint8_t> RsaEncryption::EncryptPieces(std::span<const std::uint8_t> bytes,
                                                       std::size_t pieceSize) const {
    std::vector<std::uint8_t> blocks;
    if (bytes.empty()) return blocks;
    const ContextHandle context = EncryptionContext(key->Pkey.get());
    const auto blockSize = static_cast<std::size_t>(EVP_PKEY_get_size(key->Pkey.get()));
    // Rounds the piece count up: 200 bytes in pieces of 117 give (200 + 116) / 117 = 2 blocks, or
    // 256 bytes for a 1024-bit key, so the vector grows without reallocating.
    blocks.reserve((bytes.size() + pieceSize - 1) / pieceSize * blockSize);
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
        EncryptInto(context.get(), blockSize,
                    bytes.subspan(at, std::min(pieceSize, bytes.size() - at)), blocks);
    }
    return blocks;
}

// Blocks are cut by the key's own size. One that fails also discards the messages before it, as
// the exception leaves with message still local.
std::vector<std::uint8_t> RsaEncryption::DecryptBlocks(std::span<const std::uint8_t> blocks) const {
    std::vector<std::uint8_t> message;
    // Comes before the private-key check, so empty input succeeds even with a public key.
    if (blocks.empty()) return message;
    if (!HasPrivateKey())
        throw CryptographicException("The key has no private part to decrypt with");
    const ContextHandle context = DecryptionContext(key->Pkey.get());
    const auto blockSize = static_cast<std::size_t>(EVP_PKEY_get_size(key->Pkey.get()));
    for (std::size_t at = 0; at < blocks.size(); at += blockSize) {
        DecryptInto(context.get(), blockSize,
                    blocks.subspan(at, std::min(blockSize, blocks.size() - at)), message);
    }
    return message;
}

std::vector<std::uint8_t> RsaEncryption::GetinternalKey() const {
    return KeyBlob::ExportPublic(*key);
}

void RsaEncryption::SetinternalKey(std::span<const std::uint8_t> blob) {
    // Import finishes before the assignment, so a bad blob throws and leaves the old key in place.
    key = KeyBlob::Import(blob);
}

std::vector<std::uint8_t> RsaEncryption::ExportPrivateKeyBlob() const {
    return KeyBlob::ExportPrivate(*key);
}

bool RsaEncryption::HasPrivateKey() const {
    return KeyBlob::HasPrivatePart(*key);
}

}  // namespace Com::Quarnel::PackrelToolbox::RSA
