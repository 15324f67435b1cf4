// Handles and destruction: when a Ref goes empty, what runs on the way, and that repeated or
// re-entrant destruction is harmless.
#include <gtest/gtest.h>

#include <unordered_set>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using ObjectTest = CoreTest;

// Both objects are destroyed in the same frame, so the only difference between their handles is
// the call used. Destroy leaves the handle full until Frame reaches the flush; DestroyImmediate
// empties it before returning.
TEST_F(ObjectTest, DestroyEmptiesRefsAtTheFlushPointAndImmediateAtOnce) {
    GameObject* deferred = GameObject::Create("deferred");
    GameObject* immediate = GameObject::Create("immediate");
    Ref<GameObject> deferredRef(deferred);
    Ref<GameObject> immediateRef(immediate);
    // The transform has a handle of its own and must die together with its GameObject, not earlier
    // at the call and not later than the flush.
    Ref<Transform> deferredTransform(&deferred->GetTransform());

    Object::Destroy(deferred);
    EXPECT_TRUE(deferredRef);
    // Reading the name through the handle shows that the object itself is still usable, not merely
    // that the handle has yet to notice its death.
    EXPECT_EQ(deferredRef->GetName(), "deferred");
    EXPECT_TRUE(deferredTransform);

    Object::DestroyImmediate(immediate);
    EXPECT_FALSE(immediateRef);
    EXPECT_TRUE(immediateRef == nullptr);

    Frame();
    EXPECT_FALSE(deferredRef);
    EXPECT_FALSE(deferredTransform);
    // Zero means that nothing of either object stays behind, including the transform of the
    // immediate one, which no handle here watches.
    EXPECT_EQ(runtime.Objects().LiveCount(), 0u);
}

// Destroy is called while the frame's updates are running. In frame 1 the watcher's LateUpdate
// still finds the object, and the flush after it empties the handle; in frame 2 the same check
// reads false.
TEST_F(ObjectTest, DeferredDestroyKeepsTheObjectReadableForTheRestOfTheFrame) {
    Probe* doomed = MakeProbe("doomed");
    MakeProbe("watcher");
    Ref<Probe> doomedRef(doomed);
    std::vector<bool> seenInLate;
    // The reaction runs inside the hook it is told about, so this Destroy comes from within the
    // doomed object's own Update.
    journal().react = [&](Probe& probe, std::string_view hook) {
        if (probe.GetName() == "doomed" && hook == "Update") Object::Destroy(probe.GetGameObject());
        if (probe.GetName() == "watcher" && hook == "LateUpdate") seenInLate.push_back(static_cast<bool>(doomedRef));
    };
    Frame();
    EXPECT_EQ(seenInLate, std::vector<bool>{true});
    EXPECT_FALSE(doomedRef);
    Frame();
    EXPECT_EQ(seenInLate, (std::vector<bool>{true, false}));
    // Still one after two frames: an object flushed at the end of frame 1 gets no Update in frame
    // 2.
    EXPECT_EQ(journal().CountOf("doomed.Update"), 1);
}

TEST_F(ObjectTest, ReusedSlotDoesNotResurrectOldHandles) {
    GameObject* first = GameObject::Create("first");
    // Copied by value now, because first must not be read once DestroyImmediate has run.
    const ObjectId firstId = first->GetInstanceId();
    Ref<GameObject> stale(first);
    Object::DestroyImmediate(first);

    // The table hands the freed slots out again; the new generation keeps the old handle empty.
    std::vector<GameObject*> newcomers;
    // Several objects are made because the test does not assume which newcomer, or which of its
    // parts, gets the freed index.
    for (int i = 0; i < 4; ++i) newcomers.push_back(GameObject::Create("newcomer"));
    bool reused = false;
    for (GameObject* object : newcomers) reused |= object->GetInstanceId().index == firstId.index;
    // Without a reused index the checks below would hold trivially, so the test stops here instead
    // of passing without having tested reuse.
    ASSERT_TRUE(reused);
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.Get(), nullptr);
    // One of these newcomers has the same index as the stale handle, so comparing indices alone
    // would call the two equal. The generation has to take part in the comparison.
    for (GameObject* object : newcomers) EXPECT_FALSE(stale == Ref<GameObject>(object));
}

TEST_F(ObjectTest, RefEqualityAndHashFollowIdentity) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Probe* probe = a->AddComponent<Probe>();

    EXPECT_TRUE(Ref<GameObject>(a) == Ref<GameObject>(a));
    EXPECT_FALSE(Ref<GameObject>(a) == Ref<GameObject>(b));
    // Handles of different static types compare by the object they name, so a base handle and a
    // derived handle to the same probe are equal.
    EXPECT_TRUE(Ref<Component>(probe) == Ref<Probe>(probe));
    EXPECT_TRUE(Ref<Object>(a) == Ref<GameObject>(a));
    EXPECT_TRUE(Ref<GameObject>() == nullptr);
    EXPECT_TRUE(RefCast<Probe>(Ref<Component>(probe)) == Ref<Probe>(probe));
    // A cast to a type the object does not have gives a null handle; here the component is a Probe
    // and not a Transform.
    EXPECT_TRUE(RefCast<Transform>(Ref<Component>(probe)) == nullptr);

    // The third entry repeats the first through a separately built handle, so three insertions
    // leave two elements.
    std::unordered_set<Ref<GameObject>> set{Ref<GameObject>(a), Ref<GameObject>(b), Ref<GameObject>(a)};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.count(Ref<GameObject>(a)), 1u);
    EXPECT_EQ(std::hash<Ref<GameObject>>{}(Ref<GameObject>(b)), std::hash<Ref<GameObject>>{}(Ref<GameObject>(b)));

    // Death changes neither equality nor hash: a set keyed by handles keeps finding, and telling
    // apart, handles whose objects died. A dead handle still reads as null.
    GameObject* c = GameObject::Create("c");
    // The copies are taken while a and b are alive. Afterwards the raw pointers can no longer be
    // used to build handles.
    const Ref<GameObject> deadA(a);
    const Ref<GameObject> deadB(b);
    Object::DestroyImmediate(a);
    Object::DestroyImmediate(b);
    EXPECT_TRUE(deadA == nullptr);
    EXPECT_FALSE(deadA);
    // Both handles compare equal to nullptr and yet not to each other. So two handles that both
    // read as null must not be treated as interchangeable.
    EXPECT_FALSE(deadA == deadB);
    EXPECT_FALSE(deadA == Ref<GameObject>()) << "null to read, but not the empty handle";
    EXPECT_EQ(set.size(), 2u);
    // Looking up a dead handle works only because its hash and its equality rest on the stored
    // identity. If either changed at death, the entry would sit in the wrong bucket or match
    // nothing.
    EXPECT_EQ(set.count(deadA), 1u);
    EXPECT_EQ(set.count(deadB), 1u);
    EXPECT_EQ(set.count(Ref<GameObject>(c)), 0u);
    // The list mixes pairs that name the same thing, such as 0 and 1 for the dead a and 4 and 5
    // for the living c, with the empty handle and another dead one.
    const std::vector<Ref<Object>> handles{deadA, Ref<GameObject>(deadA), deadB, Ref<GameObject>(), Ref<GameObject>(c), Ref<Object>(c)};
    for (std::size_t i = 0; i < handles.size(); ++i) {
        for (std::size_t j = 0; j < handles.size(); ++j) {
            SCOPED_TRACE(testing::Message() << i << " and " << j);
            // Only one direction is checked, since unequal handles may share a hash by chance
            // while equal ones must never differ in it.
            if (handles[i] == handles[j]) {
                EXPECT_EQ(std::hash<Ref<Object>>{}(handles[i]), std::hash<Ref<Object>>{}(handles[j]));
            }
        }
    }
}

TEST_F(ObjectTest, DestroyingTwiceIsHarmless) {
    // Null is accepted by each of the three forms, so callers need no check of their own before
    // destroying.
    Object::Destroy(nullptr);
    Object::Destroy(nullptr, 1.0f);
    Object::DestroyImmediate(nullptr);
    struct Case {
        const char* name;
        std::function<void(GameObject*)> destroy;
    };
    // The first call in each case is deferred, with or without a delay. The object is therefore
    // still alive when the second call uses the raw pointer; with DestroyImmediate first, that
    // pointer would already be dead.
    const std::vector<Case> cases{
        {"Destroy twice", [](GameObject* o) { Object::Destroy(o); Object::Destroy(o); }},
        {"Destroy then DestroyImmediate", [](GameObject* o) { Object::Destroy(o); Object::DestroyImmediate(o); }},
        {"Destroy with delay then Destroy", [](GameObject* o) { Object::Destroy(o, 0.01f); Object::Destroy(o); }},
        {"component then object", [](GameObject* o) { Object::Destroy(o->GetComponent<Probe>()); Object::Destroy(o); }},
        {"object then component", [](GameObject* o) { Object::Destroy(o); Object::Destroy(o->GetComponent<Probe>()); }},
        {"immediate in a destroy hook of a queued object", [](GameObject* o) {
             // Queuing first means that OnDestroy runs from the flush, and the immediate request
             // then arrives for an object whose destruction is already under way.
             Object::Destroy(o);
             // The lambda captures nothing and so cannot reach the fixture's journal(); the free
             // function gives it access instead.
             TheJournal().react = [](Probe& p, std::string_view hook) {
                 if (hook == "OnDestroy") Object::DestroyImmediate(p.GetGameObject());
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal().lines.clear();
        c.destroy(MakeProbe("twice")->GetGameObject());
        // The first flush frees the object. The second frame gives left-over requests, such as the
        // delayed one, a chance to repeat a hook or to touch what is gone.
        Frames(2);
        EXPECT_EQ(journal().CountOf("twice.OnDisable"), 1);
        EXPECT_EQ(journal().CountOf("twice.OnDestroy"), 1);
        EXPECT_EQ(runtime.Objects().LiveCount(), 0u);
        // The last case installs a reaction of its own; clearing it here keeps a reaction from
        // leaking out of its case.
        journal().react = nullptr;
    }
}

TEST_F(ObjectTest, DestroyHooksRunOnceEvenWhenTheyDestroyAgain) {
    // A destroy hook that destroys its own object again must neither recurse nor repeat hooks.
    struct Case {
        const char* hook;
        bool immediate;
    };
    // Two hooks with two kinds of call make four cases, because a repeated request can arrive
    // before OnDestroy has run or in the middle of it.
    for (const Case c : {Case{"OnDisable", false}, Case{"OnDisable", true}, Case{"OnDestroy", false}, Case{"OnDestroy", true}}) {
        SCOPED_TRACE(std::string(c.hook) + (c.immediate ? " immediate" : " deferred"));
        journal().lines.clear();
        journal().react = [c](Probe& probe, std::string_view hook) {
            if (hook != c.hook) return;
            if (c.immediate) {
                Object::DestroyImmediate(probe.GetGameObject());
                // The probe is still used after its object was told to die at once. That holds
                // only if the nested call returns without freeing anything whose hook is still
                // running.
                Object::DestroyImmediate(&probe);
            } else {
                Object::Destroy(probe.GetGameObject());
                Object::Destroy(&probe);
            }
        };
        Probe* probe = MakeProbe("again");
        Ref<Probe> ref(probe);
        // The outer destruction is immediate in all four cases, so the handle must be empty on
        // return even when the hook itself only queued requests.
        Object::DestroyImmediate(probe->GetGameObject());
        EXPECT_FALSE(ref);
        // Flushes what the deferred cases queued from inside the hook. Those requests now point at
        // objects that are gone and must not bring on a second round of hooks.
        Frame();
        EXPECT_EQ(journal().CountOf("again.OnDisable"), 1);
        EXPECT_EQ(journal().CountOf("again.OnDestroy"), 1);
        EXPECT_EQ(runtime.Objects().LiveCount(), 0u);
        journal().react = nullptr;
    }
}

TEST_F(ObjectTest, AComponentWhoseDestroyHookDestroysItsObjectAtOnce) {
    for (const char* hook : {"OnDisable", "OnDestroy"}) {
        SCOPED_TRACE(hook);
        journal().lines.clear();
        journal().react = [hook](Probe& probe, std::string_view h) {
            // Here the outer call destroys only the component, and its hook widens that to the
            // whole owner. When the hook returns, the outer call has to cope with both being on
            // their way out.
            if (h == hook) Object::DestroyImmediate(probe.GetGameObject());
        };
        Probe* probe = MakeProbe("owner");
        Ref<GameObject> object(probe->GetGameObject());
        Object::DestroyImmediate(probe);
        EXPECT_FALSE(object);
        EXPECT_EQ(journal().CountOf("owner.OnDestroy"), 1);
        EXPECT_EQ(runtime.Objects().LiveCount(), 0u);
        journal().react = nullptr;
        // Runs after the reaction is cleared, so that a list still holding the dead probe would be
        // walked once more before the next round.
        Frame();
    }
}

TEST_F(ObjectTest, SiblingsDestroyedByADestroyHookAreNotDestroyedTwice) {
    GameObject* parent = GameObject::Create("parent");
    Probe* first = parent->AddComponent<Probe>();
    // A handle is needed for second because it dies in the middle of the test, while first is only
    // compared by address.
    Ref<Probe> second(parent->AddComponent<Probe>());
    GameObject* childA = GameObject::Create("childA");
    childA->AddComponent<Probe>();
    childA->GetTransform().SetParent(&parent->GetTransform());
    Ref<GameObject> childB(GameObject::Create("childB"));
    childB->AddComponent<Probe>();
    childB->GetTransform().SetParent(&parent->GetTransform());
    journal().lines.clear();
    // The reaction removes the next sibling while the destruction may be walking that very list:
    // the parent's components in one line, its children in the other.
    journal().react = [&](Probe& probe, std::string_view hook) {
        if (hook != "OnDestroy") return;
        // Both probes sit on the parent and report its name, so only the address tells them apart.
        // If second is already gone, Get returns null and the call does nothing.
        if (&probe == first) Object::DestroyImmediate(second.Get());
        if (probe.GetName() == "childA") Object::DestroyImmediate(childB.Get());
    };
    Object::DestroyImmediate(parent);
    // Two is one call for each of the parent's probes, which share a name in the journal. Three
    // would mean that second was destroyed twice.
    EXPECT_EQ(journal().CountOf("parent.OnDestroy"), 2);
    EXPECT_EQ(journal().CountOf("childB.OnDestroy"), 1);
    EXPECT_EQ(runtime.Objects().LiveCount(), 0u);
}

TEST_F(ObjectTest, WhatIsAttachedToADyingObjectDiesWithIt) {
    GameObject* dying = GameObject::Create("dying");
    dying->AddComponent<Probe>();
    Ref<Component> lateComponent;
    Ref<GameObject> lateChild;
    journal().react = [&](Probe& probe, std::string_view hook) {
        // The check of lateChild makes the reaction add its objects once. Further OnDestroy calls
        // on the dying object would otherwise keep building new ones.
        if (hook != "OnDestroy" || probe.GetName() != "dying" || lateChild) return;
        // The component arrives after destruction has begun, so a list of components taken at the
        // start would miss it.
        lateComponent = probe.GetGameObject()->AddComponent<EarlyProbe>();
        lateChild = GameObject::Create("lateChild");
        lateChild->AddComponent<Probe>();
        // Parenting is what ties the new object to the dying one; without it lateChild would be an
        // object of its own and outlive the flush.
        lateChild->GetTransform().SetParent(&probe.GetTransform());
    };
    Object::Destroy(dying);
    Frame();
    EXPECT_FALSE(lateComponent);
    EXPECT_FALSE(lateChild);
    EXPECT_EQ(journal().CountOf("lateChild.OnDestroy"), 1);
    EXPECT_EQ(runtime.Objects().LiveCount(), 0u);
    journal().react = nullptr;
    // Two more frames, now without the reaction, would expose any per-frame list that still holds
    // the late arrivals.
    Frames(2);
}

TEST_F(ObjectTest, DestroyingYourselfInYourOwnUpdate) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> destroy;
    };
    const std::vector<Case> cases{
        {"object, deferred", [](Probe& p) { Object::Destroy(p.GetGameObject()); }},
        {"component, deferred", [](Probe& p) { Object::Destroy(&p); }},
        {"object, immediate", [](Probe& p) { Object::DestroyImmediate(p.GetGameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal().lines.clear();
        GameObject* host = GameObject::Create("self");
        Ref<GameObject> hostRef(host);
        Ref<Probe> self(host->AddComponent<Probe>());
        // Made after self, so it also comes later in the update list. If removing self shifted
        // that list during the walk, this is the probe that would be skipped.
        Ref<Probe> after(MakeProbe("after"));
        journal().react = [&](Probe& probe, std::string_view hook) {
            if (probe.GetName() == "self" && hook == "Update") c.destroy(probe);
        };
        Frames(3);
        EXPECT_FALSE(self);
        EXPECT_EQ(journal().CountOf("self.Update"), 1);
        EXPECT_EQ(journal().CountOf("self.OnDestroy"), 1);
        // The component after it in the list still runs in that frame and the next ones.
        EXPECT_EQ(journal().CountOf("after.Update"), 3);
        // The lambda refers to this round's c and must not be called once the round is over, nor
        // by the clean-up below.
        journal().react = nullptr;
        // Only the component case leaves the host alive; in the other two hostRef is already empty
        // and Get returns null.
        if (GameObject* leftover = hostRef.Get()) Object::DestroyImmediate(leftover);
        Object::DestroyImmediate(after->GetGameObject());
    }
}

TEST_F(ObjectTest, DestroyingAParentDestroysItsChildren) {
    GameObject* parent = GameObject::Create("parent");
    parent->AddComponent<Probe>();
    GameObject* child = GameObject::Create("child");
    child->AddComponent<Probe>();
    child->GetTransform().SetParent(&parent->GetTransform());
    GameObject* grandchild = GameObject::Create("grandchild");
    grandchild->AddComponent<Probe>();
    grandchild->GetTransform().SetParent(&child->GetTransform());
    Ref<GameObject> childRef(child);
    // The probe at the bottom of the tree is watched, so the destruction has to reach through two
    // levels and into the components there.
    Ref<Probe> grandchildProbe(grandchild->GetComponent<Probe>());
    journal().lines.clear();

    Object::Destroy(parent);
    Frame();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandchildProbe);
    EXPECT_EQ(runtime.Objects().LiveCount(), 0u);
    for (const char* name : {"parent", "child", "grandchild"}) {
        SCOPED_TRACE(name);
        const std::string prefix(name);
        EXPECT_EQ(journal().CountOf(prefix + ".OnDisable"), 1);
        EXPECT_EQ(journal().CountOf(prefix + ".OnDestroy"), 1);
        // The order is fixed within each object only; the test leaves open whether parents or
        // children go first.
        EXPECT_LT(journal().IndexOf(prefix + ".OnDisable"), journal().IndexOf(prefix + ".OnDestroy"));
    }
    // The scene's list of roots has to drop the dead parent too, or later walks over the scene
    // would meet it.
    EXPECT_TRUE(runtime.Scenes().GetActiveScene()->RootObjects().empty());
}

TEST_F(ObjectTest, DestroyingAChildDetachesItFromItsParent) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    first->GetTransform().SetParent(&parent->GetTransform());
    second->GetTransform().SetParent(&parent->GetTransform());
    Object::Destroy(first);
    // Detaching is part of the flush, so the child that is queued to die still counts until the
    // frame has run.
    EXPECT_EQ(parent->GetTransform().ChildCount(), 2);
    Frame();
    ASSERT_EQ(parent->GetTransform().ChildCount(), 1);
    EXPECT_EQ(parent->GetTransform().GetChild(0)->GetGameObject(), second);
    // The survivor moves up from index 1 to 0, so sibling indices stay without gaps.
    EXPECT_EQ(second->GetTransform().GetSiblingIndex(), 0);
}

TEST_F(ObjectTest, DestroyingOnlyAComponentKeepsItsObject) {
    Probe* probe = MakeProbe("keeper");
    GameObject* object = probe->GetGameObject();
    Ref<Probe> probeRef(probe);
    Frame();
    Object::Destroy(probe);
    // Until the flush a queued component is still found, and it still gets its hooks.
    EXPECT_EQ(object->GetComponent<Probe>(), probe);
    Frame();
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(object->GetComponent<Probe>(), nullptr);
    // The one component left is the Transform.
    EXPECT_EQ(object->Components().size(), 1u);
    EXPECT_TRUE(Ref<GameObject>(object));
    Frame();
    EXPECT_EQ(journal().CountOf("keeper.OnDestroy"), 1);
    // Of the three frames, the first updates the probe, the second does so before its flush
    // removes it, and the third finds none.
    EXPECT_EQ(journal().CountOf("keeper.Update"), 2) << "the frame of the destroy call still updates it";
}

TEST_F(ObjectTest, TheTransformCannotBeDestroyedOnItsOwn) {
    GameObject* object = GameObject::Create("solid");
    Object::DestroyImmediate(&object->GetTransform());
    Object::Destroy(&object->GetTransform());
    Frame();
    // One error for each of the two calls; the refusal must hold for the immediate and the
    // deferred form alike.
    ExpectLog(LogLevel::Error, 2, "Transform");
    ASSERT_TRUE(Ref<GameObject>(object));
    EXPECT_EQ(object->GetTransform().GetGameObject(), object);
    // The refusal covers only direct requests: destroying the owner still takes the transform with
    // it.
    Object::Destroy(object);
    Frame();
    EXPECT_EQ(runtime.Objects().LiveCount(), 0u);
}

TEST_F(ObjectTest, DestroyWithDelayUsesScaledTime) {
    Ref<GameObject> soon(GameObject::Create("soon"));
    Frame();
    Object::Destroy(soon.Get(), 0.1f);
    runtime.GetTime().SetTimeScale(0);
    // Ten frames of 0.05 s are 0.5 s of real time, five times the delay, but at scale 0 none of it
    // counts.
    Frames(10, 0.05);
    EXPECT_TRUE(soon);
    runtime.GetTime().SetTimeScale(1);
    Frame(0.05);
    EXPECT_TRUE(soon);
    // Scaled time goes from 0.05 s to 0.15 s, clearly past 0.1 s, so the result does not hang on
    // how 0.05 + 0.05 rounds.
    Frames(2, 0.05);
    EXPECT_FALSE(soon);
}

}  // namespace
}  // namespace engine::coretest
