#pragma once

#include "leaderboard/records/RecordTypes.h"
#include "run/GameMode.h"
#include "run/GraphicsSettings.h"
#include "run/records/TrackSession.h"

#include <memory>
#include <string>

namespace Orbvale {

// Carries the menus' choices into a level scene; one instance for the life of the process.
class SharedGameData {
public:
    static SharedGameData& Instance();

    GameMode Mode = GameMode::SinglePlayer;
    // The public run to fetch in ViewOnlineStage.
    Com::Quarnel::Tallyo::Guid ViewGameSessionId;
    // The level whose leaderboard the records view shows and whose scene it loads for viewing.
    std::string OnlineBoardName;
    // A full recording handed in from outside the menus (the headless driver). In
    // ViewLocalStage it is replayed instead of the stored best run; in AdminVerifyStage it is the
    // run under the position check. Null for everything the player starts.
    std::shared_ptr<const Com::Quarnel::SharedData::TrackSession> SuppliedRun;

    // Set once the player chose to continue offline or the transport went offline; never
    // cleared while the process lives.
    static inline bool OfflineMode = false;

    // The frame-rate setting, read from the store when this object is made.
    GraphicsSettings Graphics;

    bool InViewMode() const { return Mode != GameMode::SinglePlayer; }

    // Back to the choices of a fresh process: single player, nothing to view or replay, online.
    // The frame-rate setting stays: it mirrors the store, which keeps the player's choice.
    void Reset();

private:
    SharedGameData() = default;
};

}  // namespace Orbvale
