/*
 * Creates the one shared instance on first use, thread-safely.
 */
#include "session/SharedGameData.h"

namespace Orbvale {

SharedGameData& SharedGameData::Instance() {
    static SharedGameData instance;
    return instance;
}

}  // namespace Orbvale
