#pragma once

#include <cstdint>

namespace Com::Quarnel::Tallyo {

// The values are fixed by the protocol.
enum class ErrorType : std::int32_t {
    None = 0,
    UserNameExists = 1,
    NoUserExist = 2,
    DatabaseError = 3,
    BoardDoesNotExists = 4,
    Exception = 5,
    EmailExist = 6,
    NoSearchResults = 7,
    InvalidConnectionSession = 8,
    InvalidRequest = 9,
    NoSuchObject = 10,
    InvalidKey = 11,
    ReferreralPlayerNotFound = 12,
};

}  // namespace Com::Quarnel::Tallyo
