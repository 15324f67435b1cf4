/*
 * Drives a component that limits a body's linear and angular speed from a list of typed entries.
 * The body and its clamper are built on an inactive object, given their fields, and then woken;
 * each check sets a velocity, runs a physics step and reads back what is left. In the entries,
 * type 0 does nothing, type 1 limits linear velocity and type 2 limits spin.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/helpers/RigidbodyClamper.h"
#include "tests/framework/helpers/HelpersFixture.h"

namespace helperstest {
namespace {

using engine::Vector3;

class RigidbodyClamperTest : public HelpersFixture {
protected:
    // A free-floating body (no gravity, nothing to hit) with a clamper configured from fields.
    RigidbodyClamper* MakeClamped(const nlohmann::json& clampInfos) {
        // The object stays inactive until the fields are in place, so that the clamper finds its
        // entries and its body when it wakes. The body must be added before Configure because its
        // handle goes into the fields.
        engine::GameObject* object = Inactive("Body");
        object->AddComponent<engine::BoxCollider>();
        body = object->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        auto* clamper = object->AddComponent<RigidbodyClamper>();
        Configure(*clamper, {{"_clampInfos", clampInfos}, {"_rigidbody", Handle(body)}});
        object->SetActive(true);
        return clamper;
    }

    // One frame with at least one fixed step (clamping again changes nothing).
    void PhysicsStep() { Frame(engine::Runtime::Current().GetTime().GetFixedDeltaTime() * 1.5); }

    engine::Rigidbody* body = nullptr;
};

TEST_F(RigidbodyClamperTest, VelocityAboveTheLimitIsScaledDownKeepingItsDirection) {
    MakeClamped({{{"Type", 1}, {"MaxValue", 5}}});
    struct Case {
        Vector3 velocity;
        Vector3 expected;
    };
    // The length is limited, not each axis: (0, 6, 8) has length 10, so it is halved to (0, 3, 4).
    // A per-axis limit would give (0, 5, 5).
    for (const Case& c : {Case{{3, 0, 0}, {3, 0, 0}}, Case{{0, 6, 8}, {0, 3, 4}}, Case{{-10, 0, 0}, {-5, 0, 0}}}) {
        body->SetVelocity(c.velocity);
        PhysicsStep();
        EXPECT_TRUE(Vector3::NearlyEqual(body->GetVelocity(), c.expected, 1e-3f))
            << c.velocity.x << "," << c.velocity.y << "," << c.velocity.z;
    }
}

TEST_F(RigidbodyClamperTest, AngularEntryClampsSpinAndSetsTheBodyMaximumWhenCreated) {
    RigidbodyClamper* clamper = MakeClamped({{{"Type", 0}, {"MaxValue", 0.1}},
                                             {{"Type", 2}, {"MaxValue", 3}},
                                             {{"Type", 2}, {"MaxValue", 1}},
                                             {{"Type", 1}, {"MaxValue", 100}}});
    // The maximum comes from the first angular entry, 3, not from the tighter 1 after it. Because
    // 2.5 is below 3, the body's own maximum does not cut the spin set next, and the clamp entries
    // have to do it.
    EXPECT_FLOAT_EQ(body->GetMaxAngularVelocity(), 3) << "the first angular entry";

    body->SetVelocity({0, 0, 2});
    body->SetAngularVelocity({0, 2.5f, 0});
    PhysicsStep();
    // The world's step after the clamp damps the spin a little further.
    EXPECT_NEAR(body->GetAngularVelocity().Magnitude(), 1, 0.01f) << "every entry applies in order; the second is tighter";
    // The tolerance above would also accept a spin slightly over the limit; this bound rules that
    // out, since damping can only lower it.
    EXPECT_LE(body->GetAngularVelocity().Magnitude(), 1.0f);
    EXPECT_TRUE(Vector3::NearlyEqual(body->GetVelocity(), {0, 0, 2}, 1e-3f)) << "None entries do nothing";

    // The new limit must reach both angular entries or at least the tightest one in effect, so 0.9
    // comes down to 0.5. The linear velocity is still 2 from before and is cut to 1.
    clamper->SetClampAngularVelocity(0.5f);
    clamper->SetClampVelocity(1);
    body->SetAngularVelocity({0, 0.9f, 0});
    PhysicsStep();
    EXPECT_NEAR(body->GetAngularVelocity().Magnitude(), 0.5f, 0.01f);
    EXPECT_LE(body->GetAngularVelocity().Magnitude(), 0.5f);
    EXPECT_NEAR(body->GetVelocity().Magnitude(), 1, 1e-3f);
    EXPECT_FLOAT_EQ(clamper->ClampInfos()[0].MaxValue, 0.1f) << "only entries of the named type change";
}

TEST_F(RigidbodyClamperTest, WithoutABodyItSwitchesItselfOff) {
    // This object is active from the start and its clamper gets no fields, so no body is ever
    // assigned.
    engine::GameObject* object = engine::GameObject::Create("NoBody");
    auto* clamper = object->AddComponent<RigidbodyClamper>();
    PhysicsStep();
    EXPECT_FALSE(clamper->GetEnabled());
    ExpectLog(engine::LogLevel::Warning, 1, "has no body");
}

}  // namespace
}  // namespace helperstest
