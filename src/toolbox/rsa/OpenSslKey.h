#pragma once

#include "toolbox/rsa/KeyBlob.h"

#include <openssl/evp.h>

#include <memory>

namespace Com::Quarnel::PackrelToolbox::RSA {

// What a KeyHandle owns; for the RSA sources only.
struct Key {
    struct Deleter {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    std::unique_ptr<EVP_PKEY, Deleter> Pkey;

    // Takes over a key the library made, freeing it even when the handle cannot be allocated.
    static KeyHandle Adopt(EVP_PKEY* made) {
        std::unique_ptr<EVP_PKEY, Deleter> owned(made);
        return KeyHandle(new Key{std::move(owned)});
    }
};

}  // namespace Com::Quarnel::PackrelToolbox::RSA
