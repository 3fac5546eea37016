/*
 * Sends each input down two decryption paths under one fixed key set: plain decryption, whose
 * result must survive being encrypted and decrypted again, and decryption with decompression into
 * an Envelope.
 */
#include "FuzzedRecords.h"
#include "toolbox/crypto/CryptoKeys.h"
#include "toolbox/crypto/Encryption.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

// Decrypting any bytes, alone or as a stored record, fails with an exception or succeeds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace Crypto = Com::Quarnel::PackrelToolbox::Crypto;
    static const Crypto::CryptoKeys keys("fuzzing key", "fuzzing iv");
    const auto& encryption = Crypto::Encryption::Instance();
    const std::span<const std::uint8_t> input(data, size);
    try {
        const auto plain = encryption.Decrypt(input, keys);
        if (encryption.Decrypt(encryption.Encrypt(plain, keys), keys) != plain) __builtin_trap();
    } catch (const std::exception&) {
    }
    // A separate try block, so that input the plain path rejects still reaches this one.
    try {
        encryption.DecryptWithCompression<FuzzedRecords::Envelope>(input, keys);
    } catch (const std::exception&) {
    }
    return 0;
}
