/*
 * Gives administrator requests an envelope type of their own, with the request type and data held
 * by BaseRequestEnvelope.
 */
#pragma once

#include "leaderboard/records/BaseRequestEnvelope.h"
#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/RequestType.h"

#include <utility>

namespace Com::Quarnel::Tallyo::Request {

// An administrator request; it travels whole, encrypted with the administrator channel.
class AdminRequestEnvelope : public BaseRequestEnvelope {
public:
    AdminRequestEnvelope() = default;
    // For requests without a payload; the data is left empty.
    explicit AdminRequestEnvelope(RequestType type) : BaseRequestEnvelope(type, {}) {}
    AdminRequestEnvelope(RequestType type, Bytes data)
        : BaseRequestEnvelope(type, std::move(data)) {}

    // Adds no keys, so the serialized content is that of the base.
    static constexpr auto PackrelSerializer = ps::Class(ps::Base<BaseRequestEnvelope>());
};

}  // namespace Com::Quarnel::Tallyo::Request
