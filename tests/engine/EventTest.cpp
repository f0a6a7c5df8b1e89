// The game's static event lists: the built-in empty handler, snapshot raising, duplicates and removal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine_support {
namespace {

using ::testing::ElementsAre;

// Pins down how eng::Event keeps and raises its handlers. Listeners append their name to a vector
// shared with the test, so the order and number of calls can be read from it afterwards. A handler
// is either an object with a method, removed by naming the same pair, or a callable, removed by
// the token that Add returned. Size counts one built-in handler besides the added ones, so an
// event without subscribers reports 1.
class Listener {
public:
    explicit Listener(std::vector<std::string>& heard, std::string name)
        : _heard(&heard), _name(std::move(name)) {}
    void OnPing() { _heard->push_back(_name); }
    void OnOther() { _heard->push_back(_name + " other"); }
    void OnCoins(int coins) { _heard->push_back(_name + " " + std::to_string(coins)); }

private:
    // Points at the test's own vector, which therefore has to be declared before the listener and
    // outlive it.
    std::vector<std::string>* _heard;
    std::string _name;
};

TEST(EventTest, HoldsAnEmptyHandlerFromTheStart) {
    eng::Event<> onReset;
    EXPECT_EQ(onReset.Size(), 1u);
    onReset.Raise();  // nothing subscribed: still fine
    eng::Event<int> onUnlock;
    onUnlock.Raise(3);
    EXPECT_EQ(onUnlock.Size(), 1u);
}

TEST(EventTest, RunsHandlersInSubscriptionOrderWithTheArgument) {
    std::vector<std::string> heard;
    Listener a(heard, "a"), b(heard, "b");
    eng::Event<int> onCoinChange;
    onCoinChange.Add(&a, &Listener::OnCoins);
    onCoinChange.Add(&b, &Listener::OnCoins);
    onCoinChange.Add([&](int coins) { heard.push_back("free " + std::to_string(coins)); });
    onCoinChange.Raise(150);
    EXPECT_THAT(heard, ElementsAre("a 150", "b 150", "free 150"));
}

TEST(EventTest, SameHandlerAddedTwiceRunsTwiceAndIsRemovedOneAtATime) {
    std::vector<std::string> heard;
    Listener a(heard, "a");
    eng::Event<> onPing;
    onPing.Add(&a, &Listener::OnPing);
    onPing.Add(&a, &Listener::OnPing);
    // Adding does not merge duplicates, and one Remove takes out one entry: the calls per raise go
    // from two to one to none, which leaves the built-in handler alone.
    EXPECT_EQ(onPing.Count(&a, &Listener::OnPing), 2);
    onPing.Raise();
    EXPECT_THAT(heard, ElementsAre("a", "a"));

    heard.clear();
    onPing.Remove(&a, &Listener::OnPing);
    onPing.Raise();
    EXPECT_THAT(heard, ElementsAre("a"));
    onPing.Remove(&a, &Listener::OnPing);
    onPing.Raise();
    EXPECT_THAT(heard, ElementsAre("a"));
    EXPECT_EQ(onPing.Size(), 1u);
}

TEST(EventTest, RemovalMatchesTargetAndMethod) {
    std::vector<std::string> heard;
    Listener a(heard, "a"), b(heard, "b");
    eng::Event<> onPing;
    onPing.Add(&a, &Listener::OnPing);
    onPing.Add(&a, &Listener::OnOther);
    onPing.Add(&b, &Listener::OnPing);
    // Both halves of the pair must match. Matching by target alone would also drop "a other", and
    // matching by method alone would drop "b".
    onPing.Remove(&a, &Listener::OnPing);
    onPing.Raise();
    EXPECT_THAT(heard, ElementsAre("a other", "b"));
}

TEST(EventTest, RemovingAnAbsentHandlerIsHarmless) {
    std::vector<std::string> heard;
    Listener a(heard, "a"), b(heard, "b");
    eng::Event<> onPing;
    onPing.Remove(&a, &Listener::OnPing);
    // Nothing has been added yet, so no handler owns this token; the built-in one must survive the
    // call too, as the final size of 2 shows.
    onPing.Remove(42);
    onPing.Add(&a, &Listener::OnPing);
    onPing.Remove(&b, &Listener::OnPing);
    onPing.Remove(&a, &Listener::OnOther);
    onPing.Raise();
    EXPECT_THAT(heard, ElementsAre("a"));
    EXPECT_EQ(onPing.Size(), 2u);
}

TEST(EventTest, HandlerMayRemoveItselfWhileRunning) {
    std::vector<std::string> heard;
    eng::Event<> onPing;
    // Declared ahead of Add because the handler captures it by reference and reads it only when
    // raised, after the assignment.
    int token = 0;
    token = onPing.Add([&] {
        heard.push_back("once");
        onPing.Remove(token);
    });
    onPing.Add([&] { heard.push_back("always"); });
    onPing.Raise();
    onPing.Raise();
    EXPECT_THAT(heard, ElementsAre("once", "always", "always"));
}

TEST(EventTest, ListIsReadOnceWhenRaised) {
    std::vector<std::string> heard;
    Listener late(heard, "late");
    eng::Event<> onPing;
    int victim = 0;
    onPing.Add([&] {
        heard.push_back("first");
        // A raise works from the list as it stood at the start. Walking the live list instead
        // would skip the victim and could run the late listener in the same raise.
        onPing.Remove(victim);                 // still runs this time
        onPing.Add(&late, &Listener::OnPing);  // runs from the next raise on
    });
    victim = onPing.Add([&] { heard.push_back("victim"); });
    onPing.Raise();
    EXPECT_THAT(heard, ElementsAre("first", "victim"));
    heard.clear();
    onPing.Raise();
    EXPECT_THAT(heard, ElementsAre("first", "late"));
}

}  // namespace
}  // namespace engine_support
