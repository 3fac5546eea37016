#pragma once

#include <stdexcept>

namespace Com::Quarnel::PackrelToolbox::Crypto {

// A cipher operation that cannot be carried out: a key or IV of the wrong size, ciphertext
// that is not whole blocks, bad padding, a block that does not decrypt, a malformed key blob.
class CryptographicException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Com::Quarnel::PackrelToolbox::Crypto
