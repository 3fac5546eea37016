/*
 * Checks that handlers may subscribe and unsubscribe while their event is being raised, and that a
 * subscription may outlive its event.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

TEST(EventTest, HandlersRunInOrderAndMayChangeTheListWhileRaised) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures both by reference and changes them
    // during the raise.
    Subscription second;
    Subscription added;
    Subscription first = event.Subscribe([&](int value) {
        calls.push_back("first " + std::to_string(value));
        second.Reset();
        added = event.Subscribe([&](int v) { calls.push_back("added " + std::to_string(v)); });
    });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}))
        << "removed during the raise: not called; added during it: next time";

    calls.clear();
    // Otherwise the second raise would note "first 2" and subscribe yet another handler.
    first.Reset();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"added 2"}));

    Subscription outliving;
    {
        Event<> shortLived;
        outliving = shortLived.Subscribe([] {});
        EXPECT_TRUE(shortLived.HasSubscribers());
    }
    EXPECT_FALSE(outliving.IsActive());
}

}  // namespace
}  // namespace Engine::Testing
