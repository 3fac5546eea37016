/*
 * Reports a reply's success flag and error code, with no payload added.
 */
#pragma once

#include "leaderboard/networking/ResponseArgs.h"

namespace Com::Quarnel::Tallyo::Networking {

class ResponsePlayerKeyUpdatedMessageArgs : public ResponseArgs {
public:
    using ResponseArgs::ResponseArgs;
};

}  // namespace Com::Quarnel::Tallyo::Networking
