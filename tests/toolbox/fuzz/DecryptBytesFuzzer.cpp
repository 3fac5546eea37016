/*
 * Feeds arbitrary bytes to the private-key decryption of one channel; only the two expected
 * exception kinds are caught, so an exception of another type escapes and ends the run.
 */
#include "toolbox/crypto/CryptographicException.h"
#include "toolbox/rsa/RsaCommunication.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

// Any message fails as an argument or cryptographic error or decrypts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace rsa = Com::Quarnel::PackrelToolbox::RSA;
    namespace Crypto = Com::Quarnel::PackrelToolbox::Crypto;
    // Static, so later inputs reuse the same key pair.
    static const rsa::RsaCommunication channel;
    try {
        channel.DecryptBytes(std::span(data, size));
    } catch (const std::invalid_argument&) {
    } catch (const Crypto::CryptographicException&) {
    }
    return 0;
}
