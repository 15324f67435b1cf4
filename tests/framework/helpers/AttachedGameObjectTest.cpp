/*
 * Checks a component that copies the position and rotation of a target onto its own object. The
 * target moves one unit along X in every update, so a follower's distance behind it tells in which
 * phase of the frame the copy was made. Further tests cover copying only one of the two parts,
 * when the presence of a target is decided, and what happens once the target is destroyed.
 */
#include <gtest/gtest.h>

#include "framework/helpers/AttachedGameObject.h"
#include "tests/framework/helpers/HelpersFixture.h"

namespace helperstest {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Steps its object one unit along X and turns it 10 degrees in every update.
class StepMover : public engine::Behaviour {
    ENGINE_CLASS(StepMover, engine::Behaviour)

public:
    void Update() override {
        engine::Transform& t = GetTransform();
        t.SetPosition(t.GetPosition() + Vector3(1, 0, 0));
        t.SetRotation(Quaternion::Euler(0, 10, 0) * t.GetRotation());
    }
};

class AttachedGameObjectTest : public HelpersFixture {
protected:
    AttachedGameObjectTest() {
        // The mover exists before any follower is made, so a follower that copies ahead of it does
        // not owe that to the order of creation.
        target = engine::GameObject::Create("Target");
        target->AddComponent<StepMover>();
    }

    // An updateType of 0 copies in the update phase, 1 in the late phase and 2 in the physics
    // step. The fields are set while the object is inactive because the target is looked at when
    // the component is enabled.
    AttachedGameObject* Follower(int updateType, bool position = true, bool rotation = true) {
        engine::GameObject* object = Inactive("Follower");
        auto* follower = object->AddComponent<AttachedGameObject>();
        Configure(*follower, {{"_target", Handle(&target->GetTransform())},
                              {"_updateType", updateType},
                              {"_shouldAttachPosition", position},
                              {"_shouldAttachRotation", rotation}});
        object->SetActive(true);
        return follower;
    }

    float TargetX() const { return target->GetTransform().GetPosition().x; }
    static float X(const AttachedGameObject* follower) { return follower->GetTransform().GetPosition().x; }

    engine::GameObject* target = nullptr;
};

TEST_F(AttachedGameObjectTest, EachUpdateTypeCopiesInItsOwnPhase) {
    AttachedGameObject* late = Follower(1);
    AttachedGameObject* update = Follower(0);
    AttachedGameObject* fixed = Follower(2);
    // The target goes from 0 to 1. The late follower copies 1, while the other two copied 0 before
    // the move.
    Frame();
    EXPECT_EQ(X(late), TargetX()) << "the late phase sees this frame's move";
    EXPECT_EQ(X(update), TargetX() - 1) << "the hub's update runs before the mover's";
    EXPECT_EQ(X(fixed), TargetX() - 1) << "physics steps run before the update phase";
    EXPECT_TRUE(Quaternion::SameRotation(late->GetTransform().GetRotation(), target->GetTransform().GetRotation()));

    SetTimeScale(0);  // no physics steps
    // The mover still steps at time scale 0, taking the target to 2. The update follower copies 1,
    // and the fixed one stays at 0, two behind.
    Frame();
    EXPECT_EQ(X(update), TargetX() - 1);
    EXPECT_EQ(X(fixed), TargetX() - 2) << "no physics step, no copy";
}

TEST_F(AttachedGameObjectTest, CopiesOnlyThePartsItIsAskedFor) {
    target->GetTransform().SetPosition({0, 5, 0});
    AttachedGameObject* positionOnly = Follower(1, true, false);
    AttachedGameObject* rotationOnly = Follower(1, false, true);
    Frame();
    EXPECT_EQ(positionOnly->GetTransform().GetPosition(), target->GetTransform().GetPosition());
    EXPECT_TRUE(Quaternion::SameRotation(positionOnly->GetTransform().GetRotation(), Quaternion::Identity()));
    EXPECT_EQ(rotationOnly->GetTransform().GetPosition(), Vector3::Zero());
    EXPECT_TRUE(Quaternion::SameRotation(rotationOnly->GetTransform().GetRotation(), target->GetTransform().GetRotation()));
}

TEST_F(AttachedGameObjectTest, TargetPresenceIsDecidedAtEnablingAndRefreshCopiesAtOnce) {
    // This object is active from the start, so the component is enabled as soon as it is added,
    // before it has a target.
    engine::GameObject* object = engine::GameObject::Create("Late");
    auto* follower = object->AddComponent<AttachedGameObject>();
    follower->SetTarget(&target->GetTransform());
    Frame();
    EXPECT_EQ(X(follower), 0) << "no target when it was enabled";
    follower->Refresh();
    EXPECT_EQ(X(follower), TargetX());
    follower->SetEnabled(false);
    follower->SetEnabled(true);
    // The target moves in this frame and the follower still matches it, so without a configured
    // type the copy is made in the late phase.
    Frame();
    EXPECT_EQ(X(follower), TargetX());

    follower->SetEnabled(false);
    Frame();
    EXPECT_EQ(X(follower), TargetX() - 1) << "a disabled follower stays put";

    follower->SetEnabled(true);
    // The follower was enabled with a live target and loses it afterwards. The frame and Refresh()
    // must both get through that; reaching the end is the check. TargetX() can't be used from here
    // on, as it reads the destroyed object.
    engine::Object::DestroyImmediate(target);
    Frame();
    follower->Refresh();
    SUCCEED() << "a destroyed target is no longer followed";
}

}  // namespace
}  // namespace helperstest
