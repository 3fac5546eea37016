#pragma once

#include "toolbox/serialization/BinaryReader.h"
#include "toolbox/serialization/BinaryWriter.h"
#include "toolbox/serialization/Serializer.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The serializer's entry points. A top-level object is its class's version byte followed by its
// members; there is no header, length or checksum. Failures are exceptions: SerializationException
// with the protocol's messages, EndOfDataException, FormatException, std::invalid_argument for a
// negative count and std::out_of_range for an impossible date.
namespace Com::Quarnel::PackrelToolbox::Serialization {

template <SerializableObject T>
std::vector<std::uint8_t> Serialize(const T& obj) {
    BinaryWriter writer;
    Serializer::Serialize(writer, obj);
    return std::move(writer).TakeBytes();
}

// Fills an existing object; on failure it may be left partly filled.
template <SerializableObject T>
void Deserialize(std::span<const std::uint8_t> bytes, T& obj) {
    BinaryReader reader(bytes);
    Serializer::Deserialize(reader, obj);
}

// A new object read from bytes; bytes after the object's last member are ignored.
template <SerializableObject T>
requires std::default_initializable<T> T Deserialize(std::span<const std::uint8_t> bytes) {
    T obj{};
    Deserialize(bytes, obj);
    return obj;
}

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Skips spaces, tabs and line breaks; throws FormatException for any other malformed text.
std::vector<std::uint8_t> Base64Decode(std::string_view base64EncodedData);

template <SerializableObject T>
requires std::default_initializable<T> T Deserialize(std::string_view base64) {
    return Deserialize<T>(std::span<const std::uint8_t>(Base64Decode(base64)));
}

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
