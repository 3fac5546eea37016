#pragma once

#include "leaderboard/networking/ResponseArgs.h"

namespace Com::Quarnel::Tallyo::Networking {

// The new player's id in the reply is not read: the player learns it by verifying the e-mail.
class ResponseCreatePlayerMessageArgs : public ResponseArgs {
public:
    using ResponseArgs::ResponseArgs;
};

}  // namespace Com::Quarnel::Tallyo::Networking
