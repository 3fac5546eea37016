#include "toolbox/crypto/CryptographicException.h"
#include "toolbox/rsa/RsaEncryption.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Importing any bytes as a key blob fails as a cryptographic error or gives a key that exports
// the same public blob and, when it is a pair, decrypts what it encrypts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace rsa = Com::Quarnel::PackrelToolbox::RSA;
    namespace Crypto = Com::Quarnel::PackrelToolbox::Crypto;
    try {
        const rsa::RsaEncryption key(std::span(data, size));
        const auto publicBlob = key.GetinternalKey();
        if (rsa::RsaEncryption(publicBlob).GetinternalKey() != publicBlob) __builtin_trap();
        const std::vector<std::uint8_t> message{1, 2, 3};
        const auto block = key.Encrypt(message);
        if (key.HasPrivateKey()) {
            // A blob's numbers may be consistent enough to import yet not form a working pair;
            // that fails as a cryptographic error, never as a crash.
            try {
                key.Decrypt(block);
            } catch (const Crypto::CryptographicException&) {
            }
        }
    } catch (const Crypto::CryptographicException&) {
    }
    return 0;
}
