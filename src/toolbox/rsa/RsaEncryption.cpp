#include "toolbox/rsa/RsaEncryption.h"

#include "toolbox/crypto/CryptographicException.h"

#include <openssl/core_names.h>
#include <openssl/rsa.h>

#include <memory>

namespace Com::Quarnel::PackrelToolbox::RSA {

namespace {

using Crypto::CryptographicException;
using ContextHandle = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

constexpr unsigned PublicExponent = 65537;

ContextHandle ContextFor(EVP_PKEY* key) {
    ContextHandle context(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr), &EVP_PKEY_CTX_free);
    if (!context) throw CryptographicException("Cannot create an RSA context");
    return context;
}

}  // namespace

RsaEncryption::RsaEncryption() : RsaEncryption(Generate(BitEncryption)) {}

RsaEncryption::RsaEncryption(std::span<const std::uint8_t> blob) : key(KeyBlob::Import(blob)) {}

RsaEncryption::RsaEncryption(KeyBlob::KeyHandle generated) : key(std::move(generated)) {}

RsaEncryption RsaEncryption::Generate(int keySizeBits) {
    ContextHandle context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), &EVP_PKEY_CTX_free);
    EVP_PKEY* generated = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), keySizeBits) != 1) {
        throw CryptographicException("Cannot set up RSA key generation");
    }
    unsigned exponent = PublicExponent;
    OSSL_PARAM params[] = {OSSL_PARAM_construct_uint(OSSL_PKEY_PARAM_RSA_E, &exponent),
                           OSSL_PARAM_construct_end()};
    if (EVP_PKEY_CTX_set_params(context.get(), params) != 1 ||
        EVP_PKEY_generate(context.get(), &generated) != 1) {
        throw CryptographicException("RSA key generation failed");
    }
    return RsaEncryption(KeyBlob::KeyHandle(generated));
}

std::vector<std::uint8_t> RsaEncryption::Encrypt(std::span<const std::uint8_t> bytes) const {
    const ContextHandle context = ContextFor(key.get());
    std::vector<std::uint8_t> block(static_cast<std::size_t>(EVP_PKEY_get_size(key.get())));
    std::size_t written = block.size();
    if (EVP_PKEY_encrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_encrypt(context.get(), block.data(), &written, bytes.data(), bytes.size()) != 1) {
        throw CryptographicException("RSA encryption failed (message too long for the key?)");
    }
    block.resize(written);
    return block;
}

std::vector<std::uint8_t> RsaEncryption::Decrypt(std::span<const std::uint8_t> value) const {
    if (!HasPrivateKey())
        throw CryptographicException("The key has no private part to decrypt with");
    const ContextHandle context = ContextFor(key.get());
    std::vector<std::uint8_t> message(static_cast<std::size_t>(EVP_PKEY_get_size(key.get())));
    std::size_t written = message.size();
    if (EVP_PKEY_decrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1) {
        throw CryptographicException("Cannot set up RSA decryption");
    }
#ifdef OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION
    // Newer OpenSSL answers bad padding with random bytes; the channel needs the failure.
    unsigned implicitRejection = 0;
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_uint(OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION, &implicitRejection),
        OSSL_PARAM_construct_end()};
    EVP_PKEY_CTX_set_params(context.get(), params);
#endif
    if (value.size() != message.size() || EVP_PKEY_decrypt(context.get(), message.data(), &written,
                                                           value.data(), value.size()) != 1) {
        throw CryptographicException("The block does not decrypt under this key");
    }
    message.resize(written);
    return message;
}

std::vector<std::uint8_t> RsaEncryption::GetinternalKey() const {
    return KeyBlob::ExportPublic(key.get());
}

void RsaEncryption::SetinternalKey(std::span<const std::uint8_t> blob) {
    key = KeyBlob::Import(blob);
}

std::vector<std::uint8_t> RsaEncryption::ExportPrivateKeyBlob() const {
    return KeyBlob::ExportPrivate(key.get());
}

bool RsaEncryption::HasPrivateKey() const {
    return KeyBlob::HasPrivatePart(key.get());
}

}  // namespace Com::Quarnel::PackrelToolbox::RSA
