#pragma once

#include "leaderboard/records/ErrorType.h"
#include "leaderboard/records/ResponseEnvelope.h"

namespace Com::Quarnel::Tallyo::Networking {

// What every reply event reports: whether the request succeeded and, if not, why.
class ResponseArgs {
public:
    // A success without error.
    ResponseArgs() = default;
    explicit ResponseArgs(const ResponseEnvelope& envelope)
        : success(envelope.Success), error(envelope.Error) {}

    bool Success() const { return success; }
    ErrorType Error() const { return error; }

private:
    bool success = true;
    ErrorType error = ErrorType::None;
};

}  // namespace Com::Quarnel::Tallyo::Networking
