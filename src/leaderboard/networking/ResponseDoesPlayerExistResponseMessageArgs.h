#pragma once

#include "leaderboard/networking/ResponseArgs.h"
#include "leaderboard/records/ResponseEnvelope.h"
#include "toolbox/serialization/Exceptions.h"

namespace Com::Quarnel::Tallyo::Networking {

// Whether the e-mail address is known. Data is the one byte 1 or 0 whatever Success says; an
// empty Data is malformed and fails as a payload that ends too early.
class ResponseDoesPlayerExistResponseMessageArgs : public ResponseArgs {
public:
    explicit ResponseDoesPlayerExistResponseMessageArgs(const ResponseEnvelope& envelope)
        : ResponseArgs(envelope) {
        if (envelope.Data.empty()) throw ps::EndOfDataException();
        playerExist = envelope.Data.front() == 1;
    }

    bool PlayerExist() const { return playerExist; }

private:
    bool playerExist = false;
};

}  // namespace Com::Quarnel::Tallyo::Networking
