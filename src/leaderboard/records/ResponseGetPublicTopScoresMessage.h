#pragma once

#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/TallyoPublicResult.h"

#include <utility>
#include <vector>

namespace Com::Quarnel::Tallyo::MessageData {

// Has the bytes of a GetPublicTopResult, which is what the client reads from a top-scores reply.
class ResponseGetPublicTopScoresMessage {
public:
    std::vector<DTO::TallyoPublicResult> Results;

    ResponseGetPublicTopScoresMessage() = default;
    explicit ResponseGetPublicTopScoresMessage(std::vector<DTO::TallyoPublicResult> results)
        : Results(std::move(results)) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &ResponseGetPublicTopScoresMessage::Results));
};

}  // namespace Com::Quarnel::Tallyo::MessageData
