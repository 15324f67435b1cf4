/*
 * Checks the delivery rules of the event bus: order of calls, one-shot subscriptions, changes made
 * while a send is running, destroyed and throwing handlers, and nested sends. The handlers a, b
 * and c append their names to one shared journal, so what Take() returns is the exact order of
 * calls since the last Take(). A handler's action runs inside the send, which is how the tests
 * alter the bus in mid-pass. SubscriberCount() then shows what is left for later sends.
 */
#include "framework/events/EventsManager.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/events/EventHandlerBase.h"
#include "tests/framework/events/EventsTestSupport.h"

namespace eventstest {
namespace {

// A handler that writes its name and then runs what the test gives it.
class Handler final : public IEventHandler {
public:
    Handler(std::string name, std::vector<std::string>& journal) : _name(std::move(name)), _journal(journal) {}
    void OnEvent(const std::string&, const EventParameters& pars) override {
        // Written before the action runs, so the name is recorded even if the action throws, and
        // names from a nested send come after it.
        _journal.push_back(_name);
        lastPars = pars;
        // Runs a copy, so an action that replaces or clears the member does not destroy the
        // function being executed.
        if (auto hook = action) hook();
    }
    std::function<void()> action;
    EventParameters lastPars;

private:
    std::string _name;
    // Held by reference, so the journal must outlive the handler.
    std::vector<std::string>& _journal;
};

// Subscribes itself when enabled and never unsubscribes.
class Listener final : public EventHandlerBase {
    ENGINE_CLASS_IN("EventsTest", Listener, EventHandlerBase)

public:
    void OnEnable() override { EventsManager::Instance().Subscribe("Key", this); }
    void OnEvent(const std::string&, const EventParameters&) override { ++calls; }
    int calls = 0;
};

class EventsManagerTest : public EventsTest {
protected:
    EventsManager& Bus() { return EventsManager::Instance(); }
    // Members of the derived fixture are built after the base's journal and destroyed before it,
    // which keeps their references valid.
    Handler a{"a", journal}, b{"b", journal}, c{"c", journal};
    using Lines = std::vector<std::string>;
};

TEST_F(EventsManagerTest, OneShotSubscriptionsAreCalledOnceAndPermanentOnesStay) {
    Bus().Subscribe("Show", &a);
    Bus().Subscribe("Show", &b, true);
    // The list is now a, b (one-shot), a (one-shot). The first send calls all three in that order
    // and drops the last two, leaving a count of 1.
    Bus().Subscribe("Show", &a, true);  // the same handler, once more as one-shot
    Bus().Send("Show");
    EXPECT_EQ(Take(), (Lines{"a", "b", "a"}));
    Bus().Send("Show");
    EXPECT_EQ(Take(), (Lines{"a"})) << "the permanent subscription of a survives its one-shot one";
    EXPECT_EQ(Bus().SubscriberCount("Show"), 1u);
}

TEST_F(EventsManagerTest, ChangesMadeDuringAPassDoNotChangeWhoIsCalledInIt) {
    Bus().Subscribe("Tap", &a);
    Bus().Subscribe("Tap", &b);
    a.action = [&] {
        Bus().Unsubscribe("Tap", &b);
        Bus().Subscribe("Tap", &c);
    };
    Bus().Send("Tap");
    EXPECT_EQ(Take(), (Lines{"a", "b"})) << "b was removed during the pass and still called; c was added and not";
    // With the action still set, the next send would subscribe c a second time.
    a.action = nullptr;
    Bus().Send("Tap");
    EXPECT_EQ(Take(), (Lines{"a", "c"}));
}

TEST_F(EventsManagerTest, AOneShotSubscriptionAddedDuringAPassWaitsForTheNextSend) {
    // A handler that keeps itself subscribed one send at a time.
    a.action = [&] { Bus().Subscribe("Next", &a, true); };
    Bus().Subscribe("Next", &a, true);
    for (int send = 0; send < 3; ++send) {
        Bus().Send("Next");
        EXPECT_EQ(Take(), (Lines{"a"})) << "send " << send;
        EXPECT_EQ(Bus().SubscriberCount("Next"), 1u);
    }
}

TEST_F(EventsManagerTest, UnsubscribeRemovesTheFirstSubscriptionOfThatHandlerOnly) {
    Bus().Subscribe("Key", &a, true);
    Bus().Subscribe("Key", &b);
    Bus().Subscribe("Key", &a);
    // Of a (one-shot), b, a, this takes the first entry and leaves b, a. The two calls after it
    // match no subscription and change nothing.
    Bus().Unsubscribe("Key", &a);
    Bus().Unsubscribe("Key", &c);
    Bus().Unsubscribe("Other", &a);
    Bus().Send("Key");
    Bus().Send("Key");
    EXPECT_EQ(Take(), (Lines{"b", "a", "b", "a"})) << "the one-shot a went; the permanent one stays after b";
}

TEST_F(EventsManagerTest, KeysMatchExactlyAndUnknownKeysDoNothing) {
    Bus().Subscribe("Game/Down", &a);
    // These differ from the subscribed key in case, by a trailing space, by being only its
    // beginning, and by being empty.
    for (const char* other : {"game/down", "Game/Down ", "Game", ""}) Bus().Send(other);
    EXPECT_TRUE(Take().empty());
    Bus().Send("Game/Down", {std::any(3), std::any(std::string("x"))});
    EXPECT_EQ(Take(), (Lines{"a"}));
    // Stops the test before the list is indexed. The cast below needs the exact stored type:
    // any_cast throws if the value is not an int.
    ASSERT_EQ(a.lastPars.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(a.lastPars[0]), 3);
    EXPECT_EQ(Bus().SubscriberCount("Nobody"), 0u);
}

TEST_F(EventsManagerTest, ADestroyedHandlerLeavesTheBusEvenDuringAPass) {
    auto doomed = std::make_unique<Handler>("doomed", journal);
    Bus().Subscribe("Hit", &a);
    Bus().Subscribe("Hit", doomed.get());
    Bus().Subscribe("Other", doomed.get(), true);
    // Since a is called first, doomed dies while its own turn in this pass is still to come.
    // Unlike a handler that is merely unsubscribed during a pass, it must be skipped, as its
    // memory is gone. Its one-shot subscription to "Other" has to go as well.
    a.action = [&] { doomed.reset(); };
    Bus().Send("Hit");
    EXPECT_EQ(Take(), (Lines{"a"}));
    EXPECT_EQ(Bus().SubscriberCount("Hit"), 1u);
    EXPECT_EQ(Bus().SubscriberCount("Other"), 0u);
}

TEST_F(EventsManagerTest, AHandlerComponentIsDroppedWhenItsObjectIsDestroyed) {
    engine::GameObject* object = engine::GameObject::Create("Listener");
    auto* listener = object->AddComponent<Listener>();
    Bus().Send("Key");
    EXPECT_EQ(listener->calls, 1);
    engine::Object::Destroy(object);
    // Lets the requested destruction take place before the count is read. The send that follows
    // would otherwise still have a subscriber to call.
    Frame();
    EXPECT_EQ(Bus().SubscriberCount("Key"), 0u);
    Bus().Send("Key");
}

TEST_F(EventsManagerTest, AThrowingHandlerIsLoggedAndThePassGoesOn) {
    Bus().Subscribe("Key", &a);
    Bus().Subscribe("Key", &b, true);
    // The exception must not leave Send: it is logged with its text, b is still called, and a
    // keeps its permanent subscription.
    a.action = [] { throw std::runtime_error("broken"); };
    Bus().Send("Key");
    ExpectLog(engine::LogLevel::Exception, 1, "a handler of 'Key' failed: broken");
    EXPECT_EQ(Take(), (Lines{"a", "b"}));
    EXPECT_EQ(Bus().SubscriberCount("Key"), 1u) << "the one-shot b still went";
}

TEST_F(EventsManagerTest, ASendFromInsideAPassRunsItsOwnPass) {
    Bus().Subscribe("Outer", &a);
    Bus().Subscribe("Inner", &b, true);
    Bus().Subscribe("Outer", &c);
    // The inner send finishes before the outer pass moves on, so b appears between a and c.
    a.action = [&] { Bus().Send("Inner"); };
    Bus().Send("Outer");
    EXPECT_EQ(Take(), (Lines{"a", "b", "c"}));
    Bus().Send("Outer");
    EXPECT_EQ(Take(), (Lines{"a", "c"}));

    // The same key again from inside its own pass.
    int depth = 0;
    Bus().Subscribe("Again", &b, true);
    c.action = [&] {
        // Only the first call sends again; without the depth check the handler would recurse
        // without end. The outer pass calls b and c, and c starts an inner pass that calls b and c
        // once more. So the one-shot b is still subscribed when the inner pass takes its copy, and
        // it is gone by the next separate send.
        if (depth++ == 0) Bus().Send("Again");
    };
    Bus().Subscribe("Again", &c);
    Bus().Send("Again");
    EXPECT_EQ(Take(), (Lines{"b", "c", "b", "c"})) << "each pass calls its own copy";
    Bus().Send("Again");
    EXPECT_EQ(Take(), (Lines{"c"}));
}

TEST_F(EventsManagerTest, SubscribingNoHandlerIsRefused) {
    Bus().Subscribe("Key", nullptr);
    ExpectErrors(1, "no handler given for the key 'Key'");
    EXPECT_EQ(Bus().SubscriberCount("Key"), 0u);
}

}  // namespace
}  // namespace eventstest
