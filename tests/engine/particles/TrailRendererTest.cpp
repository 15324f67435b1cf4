/*
 * Checks how a trail records and ages its points, how it keeps its colour apart from a shared
 * material, and which settings it refuses, and also how Spin turns an object. The tests move or
 * rotate an object, run frames of known length and read the result back from the component. Time
 * scale matters to both components: it governs the ageing of points and the speed of the turn.
 */
#include "engine/particles/TrailRenderer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/particles/Spin.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::TrailRenderer;
using engine::Vector3;

class TrailRendererTest : public RuntimeFixture {
protected:
    // Uses up the first frame, whose delta is 0, so each later Frame(dt) advances time by its full
    // length.
    TrailRendererTest() { runtime.RunFrame(); }

    // Reduces the trail to the x of its points, oldest first, so a whole trail can be compared in
    // one line.
    std::vector<float> Xs(const TrailRenderer& trail) {
        std::vector<float> xs;
        for (const engine::TrailPoint& point : trail.Points()) xs.push_back(point.position.x);
        return xs;
    }
};

TEST_F(TrailRendererTest, PointsFollowTheMovingObjectAndExpireAfterTheirTime) {
    GameObject* knife = GameObject::Create("Knife");
    auto* trail = knife->AddComponent<TrailRenderer>();
    trail->SetTime(0.25f);
    trail->SetMinVertexDistance(0.5f);
    // x per frame of 0.1 s: a step below the vertex distance records nothing.
    for (float x : {0.0f, 1.0f, 1.2f, 2.0f}) {
        // With a vertex distance of 0.5, the move from 1 to 1.2 is too short. The next distance is
        // measured from the last recorded point, so 2.0 is 1.0 away and is recorded.
        knife->GetTransform().SetPosition({x, 0, 0});
        Frame(0.1);
    }
    EXPECT_EQ(Xs(*trail), (std::vector<float>{1, 2})) << "the point at 0 is 0.3 s old and gone";
    // The point at 1 was recorded in the second frame and has aged through two more of 0.1 s.
    EXPECT_FLOAT_EQ(trail->Points().front().age, 0.2f);

    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
    trail->SetEmitting(false);
    knife->GetTransform().SetPosition({9, 0, 0});
    Frame(0.1);
    EXPECT_EQ(trail->PositionCount(), 0) << "a trail that does not emit records nothing";
    // The object still stands at 9. Recording goes on at time scale 0, but the second frame adds
    // nothing because the object has not moved.
    trail->SetEmitting(true);
    runtime.GetTime().SetTimeScale(0);
    Frame(0.1);
    Frame(0.1);
    EXPECT_EQ(Xs(*trail), (std::vector<float>{9})) << "paused time ages nothing";
    EXPECT_FLOAT_EQ(trail->Points().front().age, 0);
}

// Two copies of one template start with the same material. Colouring the first must give it a
// material of its own and leave the second copy and the shared material white.
TEST_F(TrailRendererTest, SetColorRecoloursOnlyItsOwnCopyOfTheSharedMaterial) {
    auto* shared = runtime.Objects().Create<engine::Material>();
    shared->SetName("Trail");
    GameObject* templateObject = GameObject::CreateTemplate("Knife");
    auto* original = templateObject->AddComponent<TrailRenderer>();
    original->SetSharedMaterial(shared);
    original->SetTime(0.5f);
    TrailRenderer* first = engine::Instantiate(*templateObject)->GetComponent<TrailRenderer>();
    TrailRenderer* second = engine::Instantiate(*templateObject)->GetComponent<TrailRenderer>();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->Time(), 0.5f);

    first->SetColor(Color{1, 0, 0, 1});
    EXPECT_EQ(first->GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(second->GetColor(), Color::White());
    EXPECT_EQ(shared->GetColor(), Color::White());
    EXPECT_NE(first->SharedMaterial(), shared);

    // Without any material the trail makes its own.
    auto* bare = GameObject::Create("Bare")->AddComponent<TrailRenderer>();
    bare->SetColor(Color{0, 0, 1, 1});
    ASSERT_NE(bare->SharedMaterial(), nullptr);
    EXPECT_EQ(bare->GetColor(), (Color{0, 0, 1, 1}));
    // The Ref watches the material without keeping it alive, and turns false once the material is
    // destroyed.
    const engine::Ref<engine::Material> own(bare->SharedMaterial());
    engine::Object::Destroy(bare->GetGameObject());
    // Destroy does its work in the course of a frame, so one has to run before the check.
    Frame();
    EXPECT_FALSE(own) << "its own material goes with it";
}

// Four bad times and two bad distances give six errors, and the defaults of 5 and 0.1 stay in
// place.
TEST_F(TrailRendererTest, BadSettingsAreRefused) {
    auto* trail = GameObject::Create("Knife")->AddComponent<TrailRenderer>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float bad : {0.0f, -1.0f, nan, std::numeric_limits<float>::infinity()}) trail->SetTime(bad);
    for (float bad : {-0.1f, nan}) trail->SetMinVertexDistance(bad);
    ExpectErrors(6, "TrailRenderer Knife");
    EXPECT_FLOAT_EQ(trail->Time(), 5);
    EXPECT_FLOAT_EQ(trail->MinVertexDistance(), 0.1f);
}

// At 90 degrees per second a frame of 0.25 s turns 22.5 degrees; at half time scale the same frame
// adds 11.25, which makes 33.75.
TEST_F(TrailRendererTest, SpinTurnsItsObjectByTheRotateVectorOnScaledTime) {
    GameObject* blade = GameObject::Create("Blade");
    auto* spin = blade->AddComponent<engine::Spin>();
    spin->SetRotateVector({0, 0, 90});
    Frame(0.25);
    EXPECT_NEAR(blade->GetTransform().GetLocalEulerAngles().z, 22.5, 1e-3);
    runtime.GetTime().SetTimeScale(0.5f);
    Frame(0.25);
    EXPECT_NEAR(blade->GetTransform().GetLocalEulerAngles().z, 33.75, 1e-3);
    // About its own axes: a blade turned on Y still spins about its own Z, so its +Y ends on
    // the world's +Z after a quarter turn.
    blade->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    runtime.GetTime().SetTimeScale(1);
    Frames(4, 0.25);
    // The quarter turn about its own Z takes +Y to -X, and the 90 degrees on Y carry -X to +Z. A
    // turn about the world's Z would leave up.z at 0 instead.
    const Vector3 up = blade->GetTransform().GetLocalRotation() * Vector3{0, 1, 0};
    EXPECT_NEAR(up.z, 1, 1e-4);
    spin->SetRotateVector({std::numeric_limits<float>::infinity(), 0, 0});
    ExpectErrors(1, "Spin on 'Blade': the rotate vector is not finite");
    // A refused vector leaves the earlier one in force.
    EXPECT_EQ(spin->RotateVector(), (Vector3{0, 0, 90}));
}

}  // namespace
