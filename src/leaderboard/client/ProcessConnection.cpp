/*
 * Keeps the shared connection in a function-local static, built on first use.
 */
#include "leaderboard/client/ProcessConnection.h"

namespace Com::Quarnel::Tallyo {

ProcessConnection& ProcessConnection::Instance() {
    static ProcessConnection connection;
    return connection;
}

}  // namespace Com::Quarnel::Tallyo
