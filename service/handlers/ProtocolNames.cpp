/*
 * Turns protocol enum values into text by using the value as an index into a table of names. Both
 * NameOf overloads hand their table to Named, which does the range check and falls back to the
 * number. The order of each table is therefore what ties a name to its value.
 */
#include "service/handlers/ProtocolNames.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>

namespace Orbvale::Service::Handlers {

namespace {

// Count is deduced from the table, so the range check follows the table's size by itself.
template <std::size_t Count>
std::string Named(const std::array<const char*, Count>& names, std::int32_t value) {
    // The sign is tested before the cast, which would turn a negative value into a very large one;
    // -1 gives "#-1".
    if (value >= 0 && static_cast<std::size_t>(value) < Count) return names[value];
    return fmt::format("#{}", value);
}

}  // namespace

std::string NameOf(Com::Quarnel::Tallyo::Request::RequestType type) {
    // Value 12 gives "GetTopScores" and 14 gives "#14". The size must equal the number of names: a
    // larger one would leave null pointers at the end, which no std::string can be made from.
    static constexpr std::array<const char*, 14> Names = {"None",
                                                          "Version",
                                                          "CreateNewUser",
                                                          "EndRaceSession",
                                                          "StartNewGameSession",
                                                          "StartNewConnectionSession",
                                                          "VerifyPlayer",
                                                          "CanSendGameSession",
                                                          "SaveGameSession",
                                                          "GetUnverifiedSession",
                                                          "SetGameSessionAsVerified",
                                                          "DoesPlayerExist",
                                                          "GetTopScores",
                                                          "GetPublicGameSession"};
    return Named(Names, static_cast<std::int32_t>(type));
}

std::string NameOf(Com::Quarnel::Tallyo::ErrorType error) {
    // Value 11 gives "InvalidKey" and 13 gives "#13"; a name put in the middle would shift those
    // after it.
    static constexpr std::array<const char*, 13> Names = {"None",
                                                          "UserNameExists",
                                                          "NoUserExist",
                                                          "DatabaseError",
                                                          "BoardDoesNotExists",
                                                          "Exception",
                                                          "EmailExist",
                                                          "NoSearchResults",
                                                          "InvalidConnectionSession",
                                                          "InvalidRequest",
                                                          "NoSuchObject",
                                                          "InvalidKey",
                                                          "ReferreralPlayerNotFound"};
    return Named(Names, static_cast<std::int32_t>(error));
}

}  // namespace Orbvale::Service::Handlers
