/*
 * Tests ParseScriptedAction, which turns one string into a name, a typed text and an optional
 * frame. A table of accepted strings is checked field by field, then a list of malformed ones must
 * each throw std::invalid_argument.
 */
#include "app/ScriptedActions.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Orbvale {
namespace {

using Kind = ScriptedAction::Kind;

TEST(ScriptedAction, ReadsANameATextAndAnOptionalFrame) {
    const struct {
        Kind kind;
        const char* text;
        const char* name;
        const char* typed;
        std::optional<int> frame;
    } cases[] = {
        {Kind::Tap, "Pause@Button@600", "Pause@Button", "", 600},
        {Kind::Tap, "Play", "Play", "", std::nullopt},
        {Kind::Key, "Escape@0", "Escape", "", 0},
        {Kind::Key, "Return", "Return", "", std::nullopt},
        {Kind::Type, "emailAddress=ada@example.org", "emailAddress", "ada@example.org",
         std::nullopt},
        {Kind::Type, "emailAddress=ada@example.org@12", "emailAddress", "ada@example.org", 12},
        {Kind::Type, "referredBy=", "referredBy", "", std::nullopt},
        {Kind::Type, "keyField=a=b", "keyField", "a=b", std::nullopt},
    };
    for (const auto& each : cases) {
        const ScriptedAction action = ParseScriptedAction(each.kind, each.text);
        EXPECT_EQ(action.name, each.name) << each.text;
        EXPECT_EQ(action.text, each.typed) << each.text;
        EXPECT_EQ(action.frame, each.frame) << each.text;
    }
    // Naming std::pair in the first entry lets the list's element type be deduced. A bad frame is
    // an error for Key and Tap, and 99999999999 is refused because it exceeds a 32-bit int.
    for (const auto& [kind, bad] : {std::pair{Kind::Key, "@5"},
                                    {Kind::Key, "Escape@"},
                                    {Kind::Key, "Escape@-1"},
                                    {Kind::Key, "Escape@1.5"},
                                    {Kind::Key, "Escape@ 3"},
                                    {Kind::Key, "Escape@99999999999"},
                                    {Kind::Key, "NoSuchKey"},
                                    {Kind::Tap, "@3"},
                                    {Kind::Tap, "Play@soon"},
                                    {Kind::Type, "username"},
                                    {Kind::Type, "=Ada"}})
        EXPECT_THROW(ParseScriptedAction(kind, bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace Orbvale
