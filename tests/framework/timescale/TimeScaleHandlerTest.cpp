/*
 * Drives time-scale handlers through the manager's immediate sets and checks how they react to a
 * stop and a resume. A recording handler turns each activity switch into a list entry, so the
 * order and number of calls can be compared exactly. The rigidbody tests then look at the effect
 * itself: the body's kinematic flag is forced on while time stands still and handed back on
 * resume. The manager is reached through a static instance, so several handlers in one test hear
 * the same sets.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/ResourceStore.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "framework/timescale/RigidbodyTimeScaleHandler.h"
#include "framework/timescale/TimeManager.h"
#include "tests/framework/timescale/TimeScaleFixture.h"

namespace {

class RecordingHandler : public TimeScaleHandler {
    ENGINE_CLASS(RecordingHandler, TimeScaleHandler)

public:
    // One entry per call in call order: false when time stops, true when it resumes.
    std::vector<bool> switches;

protected:
    void SwitchActivity(bool isActive) override { switches.push_back(isActive); }
};

class TimeScaleHandlerTest : public TimeScaleFixture {
protected:
    TimeManager& Manager() { return TimeManager::Instance(); }
    RecordingHandler* MakeHandler() { return engine::GameObject::Create("handler")->AddComponent<RecordingHandler>(); }
};

TEST_F(TimeScaleHandlerTest, ResumesOnlyAfterItSawTimeStop) {
    RecordingHandler* handler = MakeHandler();
    Manager().SetDefaultImmediate();
    EXPECT_TRUE(handler->switches.empty()) << "never saw a zero set";
    // From here on each zero set adds a false, even a repeated one. The first default set adds a
    // true and uses up the stop, so the second default set adds nothing: two zeros and two
    // defaults give false, false, true.
    Manager().SetZeroImmediate();
    Manager().SetZeroImmediate();
    Manager().SetDefaultImmediate();
    Manager().SetDefaultImmediate();
    EXPECT_EQ(handler->switches, (std::vector<bool>{false, false, true}));

    // Transitions that end on 0 or 1 are not such sets.
    Manager().SetTimeScale(TimeChangeInfo{0, 0});
    Frame(0.1);
    Manager().SetTimeScale(TimeChangeInfo::DefaultForce());
    Frame(0.1);
    // Still the three entries from the immediate sets above; the frames in between gave both
    // transitions a chance to run.
    EXPECT_EQ(handler->switches.size(), 3u);
}

TEST_F(TimeScaleHandlerTest, ListensOnlyWhileEnabledAndAlive) {
    RecordingHandler* handler = MakeHandler();
    handler->SetEnabled(false);
    Manager().SetZeroImmediate();
    EXPECT_TRUE(handler->switches.empty());
    // Switching on, off and on again must leave a single subscription. A leftover one would turn
    // the next zero set into two false entries.
    handler->SetEnabled(true);
    handler->SetEnabled(false);
    handler->SetEnabled(true);
    Manager().SetZeroImmediate();
    EXPECT_EQ(handler->switches, (std::vector<bool>{false})) << "one subscription, however often it was enabled";

    RecordingHandler* gone = MakeHandler();
    engine::Object::Destroy(gone->GetGameObject());
    // Destroy takes effect in the course of a frame, while DestroyImmediate below needs none. Both
    // ways out must end the subscription, or the sets that follow would call into handlers that no
    // longer exist.
    Frame(0.1);
    RecordingHandler* goneAtOnce = MakeHandler();
    engine::Object::DestroyImmediate(goneAtOnce->GetGameObject());
    Manager().SetZeroImmediate();
    Manager().SetDefaultImmediate();
    // The first false comes from the earlier zero set; the last two entries show that the
    // surviving handler is still served after the other two are gone.
    EXPECT_EQ(handler->switches, (std::vector<bool>{false, false, true}));
}

class RigidbodyTimeScaleHandlerTest : public TimeScaleHandlerTest {
protected:
    // The body is added and given its flag before the handler joins the object, so the handler
    // finds a body beside it. The returned pointer does not own the body; it lives as long as its
    // game object.
    engine::Rigidbody* MakeBody(bool kinematic) {
        engine::GameObject* object = engine::GameObject::Create("body");
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(kinematic);
        object->AddComponent<RigidbodyTimeScaleHandler>();
        return body;
    }
};

TEST_F(RigidbodyTimeScaleHandlerTest, FreezesTheBodyWhileTimeStandsStillAndGivesBackItsOwnFlag) {
    // Both starting flags are needed. With a simulated body alone, a handler that simply cleared
    // the flag on resume would pass; the kinematic body shows that the earlier value is really
    // restored.
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic body" : "simulated body");
        engine::Rigidbody* body = MakeBody(kinematic);
        Manager().SetZeroImmediate();
        EXPECT_TRUE(body->IsKinematic());
        Manager().SetDefaultImmediate();
        EXPECT_EQ(body->IsKinematic(), kinematic);

        // A second zero set in a row must not take the frozen flag for the body's own.
        Manager().SetZeroImmediate();
        Manager().SetZeroImmediate();
        EXPECT_TRUE(body->IsKinematic());
        Manager().SetDefaultImmediate();
        EXPECT_EQ(body->IsKinematic(), kinematic);

        // The flag is taken afresh at the next stop: the game may change it while time runs.
        body->SetIsKinematic(!kinematic);
        // For a body that began as false, the flag is now true, so the resume has to give true. A
        // value remembered from the earlier stops would give false here.
        Manager().SetZeroImmediate();
        Manager().SetDefaultImmediate();
        EXPECT_EQ(body->IsKinematic(), !kinematic);
        // Removes the body and its handler together, so the next round starts with just its own
        // pair listening.
        engine::Object::DestroyImmediate(body->GetGameObject());
    }
}

TEST_F(RigidbodyTimeScaleHandlerTest, UsesTheBodyTheContentNamesElseItsOwn) {
    // Three bodies and two handlers: the root has a body only, "Named" has its own body but a
    // handler whose field points at the root's, and "Own" leaves the field out and so falls back
    // to the body beside it.
    WriteContent("Assets/Resources/Bodies.prefab",
                 {{"root",
                   {{"name", "Bodies"},
                    {"components", {{{"class", "Rigidbody"}, {"id", "rootBody"}}}},
                    {"children",
                     {{{"name", "Named"},
                       {"components",
                        {{{"class", "Rigidbody"}},
                         {{"class", "RigidbodyTimeScaleHandler"}, {"fields", {{"_rigidbody", LocalRef("rootBody")}}}}}}},
                      {{"name", "Own"}, {"components", {{{"class", "Rigidbody"}}, {{"class", "RigidbodyTimeScaleHandler"}}}}}}}}}});
    InstallContent();
    auto* prefab = runtime.Service<engine::ResourceStore>().Load<engine::GameObject>("Bodies");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* copy = engine::Instantiate(*prefab);
    ASSERT_NE(copy, nullptr);
    auto* rootBody = copy->GetComponent<engine::Rigidbody>();
    auto bodies = copy->GetComponentsInChildren<engine::Rigidbody>();
    ASSERT_EQ(bodies.size(), 3u);
    // The indices rely on the root coming first and its children following in content order: root,
    // "Named", "Own". The size check above stops the test before a missing body could be read.
    engine::Rigidbody* namedOwnBody = bodies[1];
    engine::Rigidbody* ownBody = bodies[2];

    Manager().SetZeroImmediate();
    EXPECT_TRUE(rootBody->IsKinematic()) << "the body the content names, in the copy";
    // The handler on this object freezes the root's body instead, so the body next to it stays
    // untouched.
    EXPECT_FALSE(namedOwnBody->IsKinematic());
    EXPECT_TRUE(ownBody->IsKinematic());
    Manager().SetDefaultImmediate();
    EXPECT_FALSE(rootBody->IsKinematic());
    EXPECT_FALSE(ownBody->IsKinematic());
}

TEST_F(RigidbodyTimeScaleHandlerTest, WithoutABodyItSaysSoAndDoesNothing) {
    engine::GameObject::Create("bodiless")->AddComponent<RigidbodyTimeScaleHandler>();
    // The complaint is checked before time is stopped; the two sets after it then have to pass
    // without a body to act on.
    ExpectErrors(1, "has no body");
    Manager().SetZeroImmediate();
    Manager().SetDefaultImmediate();

    // A body destroyed while time stands still is simply gone.
    engine::Rigidbody* body = MakeBody(false);
    Manager().SetZeroImmediate();
    // Only the body goes; its object and the handler stay. The handler still has a stop to undo,
    // and the resume must cope with the body it froze being gone.
    engine::Object::DestroyImmediate(body);
    Manager().SetDefaultImmediate();
}

}  // namespace
