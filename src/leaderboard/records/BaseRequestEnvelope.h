#pragma once

#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/RequestType.h"

#include <utility>

namespace Com::Quarnel::Tallyo::Request {

// What every request carries: its kind and its payload. Only the derived envelopes are sent.
class BaseRequestEnvelope {
public:
    RequestType Type = RequestType::None;
    Bytes Data;

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &BaseRequestEnvelope::Type), ps::Key(1, &BaseRequestEnvelope::Data));

protected:
    BaseRequestEnvelope() = default;
    BaseRequestEnvelope(RequestType type, Bytes data) : Type(type), Data(std::move(data)) {}
};

}  // namespace Com::Quarnel::Tallyo::Request
