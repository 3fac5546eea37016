#pragma once

#include "leaderboard/records/ErrorType.h"
#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/ResponseType.h"

#include <utility>

namespace Com::Quarnel::Tallyo {

// Every reply but the version query's. Data is plain: the whole reply is encrypted as one.
class ResponseEnvelope {
public:
    ResponseType Type = ResponseType::None;
    bool Success = false;
    ErrorType Error = ErrorType::None;
    Bytes Data;

    ResponseEnvelope() = default;
    explicit ResponseEnvelope(ResponseType type) : Type(type) {}
    ResponseEnvelope(ResponseType type, bool success, ErrorType error, Bytes data)
        : Type(type), Success(success), Error(error), Data(std::move(data)) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &ResponseEnvelope::Type), ps::Key(1, &ResponseEnvelope::Success),
                  ps::Key(2, &ResponseEnvelope::Error), ps::Key(3, &ResponseEnvelope::Data));
};

}  // namespace Com::Quarnel::Tallyo
