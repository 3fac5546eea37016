#pragma once

#include <stdexcept>
#include <string>

namespace Com::Quarnel::PackrelToolbox::Serialization {

// The serializer's own failures; the messages are part of the protocol and fixed.
class SerializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    static constexpr const char* NoOrderInformationFound = "No Order Information Found";
    static constexpr const char* NoUpgradeAvailable = "No upgrade available for class versions";
};

// The data ends inside a value or before an object's version byte, or a count or length asks
// for more bytes than remain.
class EndOfDataException : public std::runtime_error {
public:
    EndOfDataException() : std::runtime_error("Unable to read beyond the end of the data") {}
};

// Bytes or text that cannot be the encoding of the declared value (bad Base64, bad UTF-8,
// an over-long length prefix, an impossible decimal).
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
