/*
 * Builds the shared instance on the first call to Instance, which is also when the stored graphics
 * choices are read.
 */
#include "run/SharedGameData.h"

namespace Orbvale {

SharedGameData& SharedGameData::Instance() {
    static SharedGameData instance;
    return instance;
}

void SharedGameData::Reset() {
    Mode = GameMode::SinglePlayer;
    ViewGameSessionId = {};
    OnlineBoardName.clear();
    SuppliedRun = nullptr;
    OfflineMode = false;
}

}  // namespace Orbvale
