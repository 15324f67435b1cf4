// Multicast events: order, exact removal, and what a raise sees when handlers change the list.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Event.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using EventTest = CoreTest;
using Calls = std::vector<std::string>;

TEST_F(EventTest, HandlersRunInSubscriptionOrderWithTheRaisedArguments) {
    Event<int, const std::string&> event;
    Calls calls;
    event.Add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    // This subscription sits between two Add calls, so the expected a, b, c also shows that += and
    // Add append to one list.
    event += [&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); };
    event.Add([&](int n, const std::string& s) { calls.push_back("c" + std::to_string(n) + s); });
    event.Raise(1, "x");
    event(2, "y");
    EXPECT_EQ(calls, (Calls{"a1x", "b1x", "c1x", "a2y", "b2y", "c2y"}));
    EXPECT_EQ(event.Count(), 3u);
}

TEST_F(EventTest, ATokenRemovesExactlyItsOwnSubscription) {
    Event<> event;
    int calls = 0;
    auto handler = [&] { ++calls; };
    // The same callable added twice makes two subscriptions. A subscription is known by its token,
    // not by what it calls.
    const EventToken first = event.Add(handler);
    const EventToken second = event.Add(handler);
    EXPECT_NE(first, second);
    event.Raise();
    EXPECT_EQ(calls, 2);
    event.Remove(first);
    // A spent token, an empty one and an unknown one are all ignored. Only the first Remove
    // counts, so the next raise adds one call: 2 + 1 = 3.
    event.Remove(first);
    event.Remove(EventToken{});
    event.Remove(EventToken{999});
    event.Raise();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(event.Count(), 1u);
    event.Remove(second);
    EXPECT_FALSE(event.HasHandlers());
    event.Raise();
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(event.Add(Event<>::Handler{})) << "an empty handler is not subscribed";
}

// Each case raises twice, with b making its change from inside the raise. The first list shows how
// the running raise treats the change, the second what remains subscribed afterwards. Where b is
// still subscribed it repeats its change in the second raise, so removing with a spent token must
// do no harm.
TEST_F(EventTest, ChangesDuringARaise) {
    struct Case {
        const char* name;
        // Runs inside handler "b"; gets the event and the tokens of a, b, c.
        std::function<void(Event<>&, Calls&, const std::vector<EventToken>&)> change;
        Calls firstRaise;
        Calls secondRaise;
    };
    const std::vector<Case> cases{
        {"b removes c: skipped at once",
         [](Event<>& e, Calls&, const std::vector<EventToken>& t) { e.Remove(t[2]); },
         {"a", "b"}, {"a", "b"}},
        {"b removes itself: the rest still run",
         [](Event<>& e, Calls&, const std::vector<EventToken>& t) { e.Remove(t[1]); },
         {"a", "b", "c"}, {"a", "c"}},
        {"b removes a, already called",
         [](Event<>& e, Calls&, const std::vector<EventToken>& t) { e.Remove(t[0]); },
         {"a", "b", "c"}, {"b", "c"}},
        {"b adds d: first called by the next raise",
         [](Event<>& e, Calls& calls, const std::vector<EventToken>&) {
             // The count is 3 only until d is added, so b adds it once although it runs in both
             // raises. The capture binds to the caller's vector and stays valid after this call
             // returns.
             if (e.Count() == 3) e.Add([&calls] { calls.push_back("d"); });
         },
         {"a", "b", "c"}, {"a", "b", "c", "d"}},
        {"b clears: nothing after it",
         [](Event<>& e, Calls&, const std::vector<EventToken>&) { e.Clear(); },
         {"a", "b"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event<> event;
        Calls calls;
        std::vector<EventToken> tokens;
        tokens.push_back(event.Add([&] { calls.push_back("a"); }));
        // b reads tokens at raise time, when all three are in place; at this point the vector
        // holds only a's.
        tokens.push_back(event.Add([&] {
            calls.push_back("b");
            c.change(event, calls, tokens);
        }));
        tokens.push_back(event.Add([&] { calls.push_back("c"); }));
        event.Raise();
        EXPECT_EQ(calls, c.firstRaise);
        calls.clear();
        event.Raise();
        EXPECT_EQ(calls, c.secondRaise);
    }
}

// The inner raise finishes before the outer one goes on. Raise(0) calls outer0, which raises 1:
// outer1 and inner1 run, and inner1 removes itself. Back in the outer raise that handler is gone,
// so no inner0 appears.
TEST_F(EventTest, ANestedRaiseSeesTheSameRules) {
    Event<int> event;
    Calls calls;
    EventToken last;
    event.Add([&](int depth) {
        calls.push_back("outer" + std::to_string(depth));
        if (depth == 0) event.Raise(1);
    });
    // last is captured by reference because it gets its value only after Add has returned.
    last = event.Add([&](int depth) {
        calls.push_back("inner" + std::to_string(depth));
        event.Remove(last);
    });
    event.Raise(0);
    EXPECT_EQ(calls, (Calls{"outer0", "outer1", "inner1"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(EventTest, HandlersOfDestroyedOwnersAreSkippedAndDropped) {
    Event<> event;
    Calls calls;
    GameObject* owner = GameObject::Create("owner");
    GameObject* killer = GameObject::Create("killer");
    // The killer's handler runs again in the second raise, when the owner is gone, so it holds a
    // Ref instead of the raw pointer.
    Ref<GameObject> ownerRef(owner);
    event.Add(killer, [&] {
        calls.push_back("killer");
        Object::DestroyImmediate(ownerRef.Get());
    });
    event.Add(owner, [&] { calls.push_back("owner"); });
    event.Add([&] { calls.push_back("free"); });
    event.Raise();
    EXPECT_EQ(calls, (Calls{"killer", "free"}));
    // Three subscriptions became two: the dead owner's entry is removed, not just passed over.
    EXPECT_EQ(event.Count(), 2u);

    // A deferred destroy keeps the owner's handler live until the flush point.
    calls.clear();
    Object::Destroy(killer);
    event.Raise();
    EXPECT_EQ(calls, (Calls{"killer", "free"}));
    // The frame reaches the flush point, where the killer is really destroyed, and its handler is
    // no longer called.
    Frame();
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (Calls{"free"}));
}

// An event that lives on a component, as the program's events do.
class Announcer : public Behaviour {
    ENGINE_CLASS(Announcer, Behaviour)

public:
    Event<int> Announced;
};

// The event is a member of the component, so destroying the game object ends the event's life in
// the middle of its own raise. Raise and RaiseOnce must both stop there, before "after" is
// reached.
TEST_F(EventTest, AHandlerThatDestroysTheEventsOwnerEndsTheRaiseSafely) {
    for (bool once : {false, true}) {
        SCOPED_TRACE(once ? "RaiseOnce" : "Raise");
        Announcer* announcer = GameObject::Create("announcer")->AddComponent<Announcer>();
        Calls calls;
        announcer->Announced.Add([&](int) { calls.push_back("first"); });
        announcer->Announced.Add([&, announcer](int) {
            calls.push_back("killer");
            Object::DestroyImmediate(announcer->GetGameObject());
        });
        announcer->Announced.Add([&](int) { calls.push_back("after"); });
        if (once) {
            announcer->Announced.RaiseOnce(1);
        } else {
            announcer->Announced.Raise(1);
        }
        EXPECT_EQ(calls, (Calls{"first", "killer"}));
    }
}

TEST_F(EventTest, RaiseOnceClearsEveryHandlerIncludingThoseAddedDuringIt) {
    Event<int> event;
    Calls calls;
    event.Add([&](int n) {
        calls.push_back("first" + std::to_string(n));
        // Added during the raise, so not called by it, then cleared with the rest: Raise(2) below
        // leaves calls at two entries.
        event.Add([&](int m) { calls.push_back("added" + std::to_string(m)); });
    });
    event.Add([&](int n) { calls.push_back("second" + std::to_string(n)); });
    event.RaiseOnce(1);
    EXPECT_EQ(calls, (Calls{"first1", "second1"}));
    EXPECT_FALSE(event.HasHandlers());
    event.Raise(2);
    EXPECT_EQ(calls.size(), 2u);

    // Subscribing after the raise holds until the next one.
    event.Add([&](int n) { calls.push_back("late" + std::to_string(n)); });
    event.RaiseOnce(3);
    EXPECT_EQ(calls.back(), "late3");
    // RaiseOnce(3) removed the late handler, so this raise finds none and the last entry stays
    // late3.
    event.RaiseOnce(4);
    EXPECT_EQ(calls.back(), "late3");
}

TEST_F(EventTest, AThrowingHandlerIsLoggedAndTheRaiseGoesOn) {
    Event<> event;
    Calls calls;
    event.Add([&] { calls.push_back("a"); });
    event.Add([] { throw std::runtime_error("handler exploded"); });
    // This is not a std::exception, so a catch for that type alone would let it escape and d would
    // not run.
    event.Add([] { throw 42; });
    event.Add([&] { calls.push_back("d"); });
    event.Raise();
    EXPECT_EQ(calls, (Calls{"a", "d"}));
    ExpectLog(LogLevel::Exception, 2, "Event handler failed");
}

TEST_F(EventTest, ARaiseWithNoHandlersDoesNothing) {
    Event<int> event;
    event.Raise(1);
    event.RaiseOnce(2);
    EXPECT_FALSE(event.HasHandlers());
    EXPECT_EQ(event.Count(), 0u);
}

}  // namespace
}  // namespace engine::coretest
