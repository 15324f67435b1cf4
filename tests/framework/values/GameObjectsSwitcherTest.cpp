/*
 * Tests a switcher that holds two groups of objects and turns one on while the other is off. It
 * remembers the last state it applied and skips a repeated request unless forced, so the tests
 * often change objects behind its back to see whether a request was really carried out. The last
 * test places the switcher in a component and copies it, to separate what is serialized from what
 * is only remembered at run time.
 */
#include "engine/core/FieldCodec.h"
#include "framework/values/GameObjectsSwitcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "tests/framework/time/FrameFixture.h"

namespace {

// A component that carries a switcher as a serialized field, as many components do.
class SwitcherHolder : public engine::Behaviour {
    ENGINE_CLASS(SwitcherHolder, engine::Behaviour)

public:
    // Declaring the field is what lets it travel with a copy and has its object references
    // remapped.
    static void DeclareFields(engine::FieldList<SwitcherHolder>& fields) { fields.Add("switcher", &SwitcherHolder::switcher); }
    GameObjectsSwitcher switcher;
};

class GameObjectsSwitcherTest : public FrameFixture {
protected:
    // The objects are created without touching their active flags, and the switcher itself has
    // applied nothing yet.
    GameObjectsSwitcherTest() {
        for (const char* name : {"on-a", "on-b"}) {
            onObjects.push_back(engine::GameObject::Create(name));
            switcher.enabledGameObjects.emplace_back(onObjects.back());
        }
        offObject = engine::GameObject::Create("off");
        switcher.disabledGameObjects.emplace_back(offObject);
    }

    // "on-a on-b | off" with a 1 for each active object.
    std::string State() const {
        std::string text;
        // Reads the fixture's raw pointers, not the switcher's references, so destroyed objects
        // must leave the list before this is called.
        for (engine::GameObject* object : onObjects) text += object->ActiveSelf() ? '1' : '0';
        return text + "|" + (offObject->ActiveSelf() ? '1' : '0');
    }

    GameObjectsSwitcher switcher;
    std::vector<engine::GameObject*> onObjects;
    engine::GameObject* offObject = nullptr;
};

TEST_F(GameObjectsSwitcherTest, GroupsFollowTheSwitchInOpposition) {
    switcher.SwitchActivity(false, false);  // nothing applied yet, so this applies
    EXPECT_EQ(State(), "00|1");
    switcher.SwitchActivity(true, false);
    EXPECT_EQ(State(), "11|0");
}

TEST_F(GameObjectsSwitcherTest, RepeatedStateDoesNothingUnlessForced) {
    switcher.SwitchActivity(true, false);
    // These two lines put one object of each group into the wrong state. The repeated request
    // leaves them so, giving 01|1, and the forced one repairs both.
    onObjects[0]->SetActive(false);
    offObject->SetActive(true);
    switcher.SwitchActivity(true, false);
    EXPECT_EQ(State(), "01|1");
    switcher.SwitchActivity(true, true);
    EXPECT_EQ(State(), "11|0");
}

TEST_F(GameObjectsSwitcherTest, FullActivityForgetsTheRememberedState) {
    switcher.SwitchActivity(false, false);
    switcher.SwitchFullActivity(false);
    EXPECT_EQ(State(), "00|0");
    // The same request as the first one. It applies again because the full switch has cleared the
    // memory; otherwise the off object would stay inactive and the state 00|0.
    switcher.SwitchActivity(false, false);
    EXPECT_EQ(State(), "00|1");
    switcher.SwitchFullActivity(true);
    EXPECT_EQ(State(), "11|1");
}

TEST_F(GameObjectsSwitcherTest, SwitchSetsEveryObjectAndSkipsDestroyedOnes) {
    engine::Object::Destroy(onObjects[1]);
    Frame();
    // Removes the pointer that now dangles. The switcher keeps its own reference to the destroyed
    // object, which is the entry the calls below have to skip.
    onObjects.pop_back();
    // Works on the given list alone: the off object shows 1 because it was never switched off, not
    // because the groups were set in opposition.
    GameObjectsSwitcher::Switch(false, switcher.enabledGameObjects);
    EXPECT_EQ(State(), "0|1");
    switcher.SwitchActivity(true, true);
    EXPECT_EQ(State(), "1|0");
}

TEST_F(GameObjectsSwitcherTest, GroupsAreSerializedButTheRememberedStateIsNot) {
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    engine::GameObject* badge = engine::GameObject::Create("Badge");
    badge->GetTransform().SetParent(&panel->GetTransform());
    auto* holder = panel->AddComponent<SwitcherHolder>();
    holder->switcher.enabledGameObjects.emplace_back(badge);
    holder->switcher.disabledGameObjects.emplace_back(offObject);
    // Gives the original a remembered state of false, which a copy that took it over would use to
    // skip the same request.
    holder->switcher.SwitchActivity(false, false);

    auto* copy = engine::Instantiate(*holder);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->switcher.enabledGameObjects.size(), 1u);
    engine::GameObject* copiedBadge = copy->switcher.enabledGameObjects[0].Get();
    ASSERT_NE(copiedBadge, nullptr);
    EXPECT_NE(copiedBadge, badge);  // inside the copied hierarchy: remapped
    EXPECT_EQ(copy->switcher.disabledGameObjects[0].Get(), offObject);  // outside it: kept

    // The copy starts with no remembered state, so the same request applies to it.
    copiedBadge->SetActive(true);
    // Both objects are set against what the request will ask for, so a skipped request would show.
    // The off object lies outside the panel and is shared by the original and the copy.
    offObject->SetActive(false);
    copy->switcher.SwitchActivity(false, false);
    EXPECT_FALSE(copiedBadge->ActiveSelf());
    EXPECT_TRUE(offObject->ActiveSelf());
}

}  // namespace
