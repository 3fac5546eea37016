#pragma once

#include "leaderboard/records/ResponseEnvelope.h"
#include "toolbox/serialization/Serialization.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace Orbvale::Service::Handlers {

using Com::Quarnel::Tallyo::ErrorType;
using Com::Quarnel::Tallyo::ResponseEnvelope;
using Com::Quarnel::Tallyo::ResponseType;
using Bytes = std::vector<std::uint8_t>;

// A request's payload that does not read as the record its type calls for.
class InvalidPayload : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Work the service will not take on now: the asker's budget is spent, or every slot for such
// work is busy. Answered with a plain HTTP 503, which the game treats as no answer.
class Overloaded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline ResponseEnvelope Granted(ResponseType type, Bytes data = {}) {
    return ResponseEnvelope(type, true, ErrorType::None, std::move(data));
}

inline ResponseEnvelope Refused(ResponseType type, ErrorType error, Bytes data = {}) {
    return ResponseEnvelope(type, false, error, std::move(data));
}

template <Com::Quarnel::PackrelToolbox::Serialization::SerializableObject T>
Bytes Payload(const T& record) {
    return Com::Quarnel::PackrelToolbox::Serialization::Serialize(record);
}

// Throws InvalidPayload, whatever the serializer's own failure was.
template <Com::Quarnel::PackrelToolbox::Serialization::SerializableObject T>
T ReadPayload(std::span<const std::uint8_t> bytes) {
    try {
        return Com::Quarnel::PackrelToolbox::Serialization::Deserialize<T>(bytes);
    } catch (const std::exception& error) {
        throw InvalidPayload(error.what());
    }
}

}  // namespace Orbvale::Service::Handlers
