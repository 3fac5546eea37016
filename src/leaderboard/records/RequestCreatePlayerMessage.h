#pragma once

#include "leaderboard/records/RecordTypes.h"

#include <optional>
#include <utility>

namespace Com::Quarnel::Tallyo::Request {

// Registration: the wanted user name, who referred the player (as typed) and the e-mail address.
class RequestCreatePlayerMessage {
public:
    Text UserName;
    Text ReferredBy;
    Text Email;
    // Never null on the wire: no data is sent as an empty array.
    Bytes Data;

    RequestCreatePlayerMessage() = default;
    RequestCreatePlayerMessage(Text userName, Text referredBy, Text email,
                               std::optional<Bytes> data = std::nullopt)
        : UserName(std::move(userName)),
          ReferredBy(std::move(referredBy)),
          Email(std::move(email)),
          Data(std::move(data).value_or(Bytes{})) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &RequestCreatePlayerMessage::UserName),
                  ps::Key(1, &RequestCreatePlayerMessage::ReferredBy),
                  ps::Key(2, &RequestCreatePlayerMessage::Email),
                  ps::Key(3, &RequestCreatePlayerMessage::Data));
};

}  // namespace Com::Quarnel::Tallyo::Request
