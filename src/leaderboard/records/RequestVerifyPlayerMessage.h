#pragma once

#include "leaderboard/records/RecordTypes.h"

#include <utility>

namespace Com::Quarnel::Tallyo::Request {

// E-mail verification: the key the player received and typed in.
class RequestVerifyPlayerMessage {
public:
    Text Email;
    Text Key;

    RequestVerifyPlayerMessage() = default;
    RequestVerifyPlayerMessage(Text email, Text key)
        : Email(std::move(email)), Key(std::move(key)) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &RequestVerifyPlayerMessage::Email),
                  ps::Key(1, &RequestVerifyPlayerMessage::Key));
};

}  // namespace Com::Quarnel::Tallyo::Request
