#pragma once

#include "toolbox/crypto/Encryption.h"
#include "toolbox/crypto/ICryptoKeys.h"
#include "toolbox/serialization/Serialization.h"

#include <string>
#include <string_view>

// How records are kept in the store: never in the clear, but serialized, compressed, encrypted
// and written as Base64 text.
namespace Orbvale::StoredRecord {

template <Com::Quarnel::PackrelToolbox::Serialization::SerializableObject T>
std::string Encode(const T& record, const Com::Quarnel::PackrelToolbox::Crypto::ICryptoKeys& keys) {
    using namespace Com::Quarnel::PackrelToolbox;
    return Serialization::Base64Encode(
        Crypto::Encryption::Instance().EncryptWithCompression(record, keys));
}

// Runs the steps of Encode backwards. Throws the failing step's error: FormatException for bad
// Base64, CryptographicException for other keys or damaged blocks, InvalidDataException for a
// stream that does not inflate, and the serializer's errors for a malformed record.
template <Com::Quarnel::PackrelToolbox::Serialization::SerializableObject T>
T Decode(std::string_view text, const Com::Quarnel::PackrelToolbox::Crypto::ICryptoKeys& keys) {
    using namespace Com::Quarnel::PackrelToolbox;
    return Crypto::Encryption::Instance().DecryptWithCompression<T>(
        Serialization::Base64Decode(text), keys);
}

}  // namespace Orbvale::StoredRecord
