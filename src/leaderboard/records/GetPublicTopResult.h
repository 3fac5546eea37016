/*
 * Wraps the list of public results in a record of its own, so that it can be serialized as one
 * payload.
 */
#pragma once

#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/TallyoPublicResult.h"

#include <utility>
#include <vector>

namespace Com::Quarnel::Tallyo::DTO {

// The payload of a top-scores reply.
class GetPublicTopResult {
public:
    std::vector<TallyoPublicResult> TallyoPublicResults;

    GetPublicTopResult() = default;
    // Takes the list by value and moves it in, so a caller can hand over a temporary without
    // copying its elements.
    explicit GetPublicTopResult(std::vector<TallyoPublicResult> tallyoPublicResults)
        : TallyoPublicResults(std::move(tallyoPublicResults)) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &GetPublicTopResult::TallyoPublicResults));
};

}  // namespace Com::Quarnel::Tallyo::DTO
