/*
 * Unpacks a reply envelope into top-list rows by deserializing Data as a GetPublicTopResult and
 * keeping its TallyoPublicResults.
 */
#pragma once

#include "leaderboard/networking/ResponseArgs.h"
#include "leaderboard/records/GetPublicTopResult.h"
#include "leaderboard/records/ResponseEnvelope.h"
#include "leaderboard/records/TallyoPublicResult.h"

#include <vector>

namespace Com::Quarnel::Tallyo::Networking {

// The rows of a top list; empty unless the reply succeeded.
class ResponseGetPublicTopScoresMessageArgs : public ResponseArgs {
public:
    explicit ResponseGetPublicTopScoresMessageArgs(const ResponseEnvelope& envelope)
        : ResponseArgs(envelope) {
        // A successful reply without rows also gives an empty list, so Success() is what tells an
        // empty board from a refused request.
        if (envelope.Success) {
            results = ps::Deserialize<DTO::GetPublicTopResult>(envelope.Data).TallyoPublicResults;
        }
    }

    const std::vector<DTO::TallyoPublicResult>& Results() const { return results; }

private:
    std::vector<DTO::TallyoPublicResult> results;
};

}  // namespace Com::Quarnel::Tallyo::Networking
