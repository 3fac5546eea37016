/*
 * Wraps a list of TallyoResult as one serializable record, with the list under key 0.
 */
#pragma once

#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/TallyoResult.h"

#include <utility>
#include <vector>

namespace Com::Quarnel::Tallyo::DTO {

class GetTopResult {
public:
    std::vector<TallyoResult> TallyoResults;

    GetTopResult() = default;
    // Explicit, so a bare list does not turn into a result unnoticed.
    explicit GetTopResult(std::vector<TallyoResult> tallyoResults)
        : TallyoResults(std::move(tallyoResults)) {}

    static constexpr auto PackrelSerializer = ps::Class(ps::Key(0, &GetTopResult::TallyoResults));
};

}  // namespace Com::Quarnel::Tallyo::DTO
