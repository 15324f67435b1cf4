/*
 * Checks the level camera: how it switches between presets, follows and looks at targets, shakes,
 * changes size, and stops all of this when disposed or destroyed. The fixture builds a camera with
 * its controller, configures presets as data and offers a target to follow. A test usually starts
 * settled on "Default", begins a switch, steps frames of chosen length and compares offsets,
 * speeds, pose and a journal of callbacks. A tweened switch has two strands, the tweens that write
 * the offsets and a delayed completion that runs the callback and hands the speeds back, and
 * several tests depend on the two running separately.
 */
#include "framework/camera/CameraController.h"
#include "framework/camera/CameraTestController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Instantiate.h"
#include "engine/content/ResourceStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "tests/support/ConfigureFields.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using json = nlohmann::json;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    // Each axis is compared alone, so the tolerance bounds a component and not the distance.
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

json Vec(float x, float y, float z) { return {{"x", x}, {"y", y}, {"z", z}}; }

// A level camera (camera and controller on one object) with these presets, and a target at
// (1, 0, 2). Frames of 1/8 or 1/4 s keep the sums of frame times exact.
class CameraControllerTest : public RuntimeFixture {
protected:
    // The first frame of a runtime has no frame time; every test starts after it.
    CameraControllerTest() { Frame(); }

    // Refers to a live object made in code by index and generation; the object must not be null.
    static json Handle(const engine::Object* object) {
        const engine::ObjectId id = object->GetInstanceId();
        return {{"handle", {id.index, id.generation}}};
    }

    // The tests work out their expected values from these numbers, so a change here reaches many
    // of them. "PlayerKilledCamera" and "Smooth" use their SwitchSettings only when the camera
    // comes from "Default". "Smooth" then starts at speed 0 and eases to its own speeds over 1 s,
    // while "PlayerKilledCamera" gets its own speeds back in one step.
    static json Presets() {
        return json::array({
            {{"Type", "Default"}, {"PositionOffset", Vec(0, 5, -10)}, {"Angle", Vec(30, 0, 0)},
             {"FollowSpeed", 5}, {"LookSpeed", 6}, {"switchDuration", 0.5}},
            {{"Type", "Far"}, {"PositionOffset", Vec(0, 10, -20)}, {"Angle", Vec(60, 0, 0)},
             {"FollowSpeed", 2}, {"LookSpeed", 3}, {"switchDuration", 1}},
            {{"Type", "PlayerKilledCamera"}, {"PositionOffset", Vec(0, 3, -3)}, {"Angle", Vec(20, 0, 0)},
             {"FollowSpeed", 3}, {"LookSpeed", 4}, {"switchDuration", 0.75},
             {"SwitchSettings", {{"PrevCameraTypes", json::array({"Default"})}, {"SwitchDuration", 0.25}, {"SwitchFollowSpeed", 20}, {"SwitchLookSpeed", 30}}}},
            {{"Type", "Smooth"}, {"FollowSpeed", 8}, {"LookSpeed", 4}, {"switchDuration", 0.5},
             {"SmoothSpeedsChangeDurationAfterSwitch", 1},
             {"SwitchSettings", {{"PrevCameraTypes", json::array({"Default"})}, {"SwitchDuration", 0.25}, {"SwitchFollowSpeed", 0}, {"SwitchLookSpeed", 0}}}},
            {{"Type", "Unscaled"}, {"PositionOffset", Vec(0, 0, -4)}, {"switchDuration", 1}, {"UseUnscaledSwitch", true}},
            {{"Type", "Ortho"}, {"IsOrtographic", true}, {"switchDuration", 0.25}},
        });
    }

    CameraController& Make(json fields = json::object()) {
        rig = engine::GameObject::Create("LevelCamera");
        // Wired while inactive, so that Awake finds its fields set. A second call points rig,
        // camera and controller at new objects and leaves the old rig to the caller, so the loops
        // below destroy theirs at the end of each pass.
        rig->SetActive(false);
        camera = rig->AddComponent<engine::Camera>();
        controller = rig->AddComponent<CameraController>();
        json wired = {{"shouldSetupAwake", false}, {"currentCamera", Handle(camera)}, {"cameraInfos", Presets()}};
        // A test's field replaces the whole value under its key. A cameraInfos of its own
        // therefore drops the presets above.
        for (auto it = fields.begin(); it != fields.end(); ++it) wired[it.key()] = it.value();
        testsupport::ConfigureFields(*controller, wired);
        rig->SetActive(true);
        return *controller;
    }

    // On "Default" at once, following the target and standing where it should.
    CameraController& MakeSettled() {
        Make();
        // The target comes before the switch, because setting a target rewrites the position
        // offset to keep the camera where it is. The forced switch then puts the preset's offset
        // in, and Refresh moves the camera there without a frame.
        controller->SetCurrentTarget(&target);
        controller->SetNewCameraInfo("Default", {}, {}, true);
        controller->Refresh();
        return *controller;
    }

    std::function<void()> Note(const std::string& entry) {
        // Captures the fixture, so the journal shows both which callbacks ran and in what order.
        return [this, entry] { journal.push_back(entry); };
    }

    // Made by a member initialiser, which runs after the base fixture has its runtime up. The
    // engine owns the object; this is only a reference to it.
    engine::Transform& target = [] () -> engine::Transform& {
        auto& transform = engine::GameObject::Create("Target")->GetTransform();
        transform.SetPosition({1, 0, 2});
        return transform;
    }();
    engine::GameObject* rig = nullptr;
    engine::Camera* camera = nullptr;
    CameraController* controller = nullptr;
    std::vector<std::string> journal;
};

TEST_F(CameraControllerTest, SetUpSwitchesToTheDefaultTypeSnapsAndClearsTheLookTarget) {
    engine::Transform& look = engine::GameObject::Create("Look")->GetTransform();
    Make({{"shouldSetupAwake", true},
          {"defaultCameraType", "Default"},
          {"defaultTarget", Handle(&target)},
          {"defaultLookTarget", Handle(&look)},
          {"defaultControlPositionAxis", 3}});
    // No frame has run since Make, so the switch and the snap below were done by Awake.
    ASSERT_NE(controller->CurrentCameraInfo(), nullptr);
    EXPECT_EQ(controller->CurrentCameraInfo()->Type, "Default");
    EXPECT_EQ(controller->CurrentTarget(), &target);
    EXPECT_EQ(controller->CurrentLookTarget(), nullptr) << "the switch resets the look target";
    // The 3 in the fields is a set of bits, 1 for X and 2 for Y.
    EXPECT_EQ(controller->CurrentControlledPositionAxis(), VectorAxis::X | VectorAxis::Y);
    // The target at (1, 0, 2) plus the preset's offset (0, 5, -10).
    ExpectNear(rig->GetTransform().GetPosition(), {1, 5, -8});
    EXPECT_TRUE(Quaternion::SameRotation(rig->GetTransform().GetRotation(), Quaternion::Euler(30, 0, 0), 1e-4f));
    // The set-up's switch blends the angle from its value when the switch began: the identity
    // of a fresh controller, never the all-zero quaternion.
    Frames(2, 0.125);
    // 0.25 s of the 0.5 s switch is half the way from 0 to 30 degrees.
    EXPECT_TRUE(Quaternion::SameRotation(controller->TargetRotationOffset(), Quaternion::Euler(15, 0, 0), 1e-4f));
    Frames(2, 0.125);
    EXPECT_TRUE(Quaternion::SameRotation(controller->TargetRotationOffset(), Quaternion::Euler(30, 0, 0), 1e-4f));
}

TEST_F(CameraControllerTest, ASwitchTweensTheOffsetsAndCompletesAfterItsDuration) {
    MakeSettled();
    controller->SetNewCameraInfo("Far", Note("switched"), Note("setup"));
    // The set-up callback runs inside the call. The preset and its speeds are in force from then
    // on, while the offsets still have their way to go.
    EXPECT_EQ(journal, std::vector<std::string>{"setup"});
    EXPECT_EQ(controller->CurrentCameraInfo()->Type, "Far");
    EXPECT_FLOAT_EQ(controller->CurrentFollowSpeed(), 2);
    EXPECT_FLOAT_EQ(controller->CurrentLookSpeed(), 3);
    // Half of the 1 s switch: (0, 5, -10) to (0, 10, -20) gives (0, 7.5, -15), and 30 to 60
    // degrees gives 45.
    Frames(2, 0.25);
    ExpectNear(controller->TargetPositionOffset(), {0, 7.5f, -15});
    EXPECT_TRUE(Quaternion::SameRotation(controller->TargetRotationOffset(), Quaternion::Euler(45, 0, 0), 1e-4f));
    Frame(0.25);
    EXPECT_EQ(journal.size(), 1u) << "not complete before its duration";
    EXPECT_TRUE(controller->IsSwitchPending());
    // Brings the total to 1.25 s, one frame past the duration.
    Frames(2, 0.25);
    EXPECT_EQ(journal, (std::vector<std::string>{"setup", "switched"}));
    EXPECT_FALSE(controller->IsSwitchPending());
    ExpectNear(controller->TargetPositionOffset(), {0, 10, -20});
    // The camera follows to the new pose.
    Frames(40, 0.25);
    // At speed 2 a frame of 0.25 s covers half of the remaining way, so forty frames leave nothing
    // that can be measured.
    ExpectNear(rig->GetTransform().GetPosition(), {1, 10, -18}, 1e-3f);
    EXPECT_TRUE(Quaternion::SameRotation(rig->GetTransform().GetRotation(), Quaternion::Euler(60, 0, 0), 1e-4f));
}

TEST_F(CameraControllerTest, OutsidePlayModeATweenedSwitchCompletesAtOnce) {
    MakeSettled();
    runtime.App().isPlaying = false;
    controller->SetNewCameraInfo("Far", Note("switched"), Note("setup"));
    // Only the completion is brought forward. The offsets have not moved yet and are halfway after
    // the 0.5 s below.
    EXPECT_EQ(journal, (std::vector<std::string>{"setup", "switched"}));
    EXPECT_FALSE(controller->IsSwitchPending());
    Frames(2, 0.25);
    ExpectNear(controller->TargetPositionOffset(), {0, 7.5f, -15});  // the tweens still run
}

TEST_F(CameraControllerTest, AForcedSwitchSetsEverythingAtOnceAndLeavesTheProjection) {
    Make();
    // "Ortho" asks for an orthographic camera, but only the tweened path writes the projection.
    // The last switch in this test is tweened and changes it before any frame runs.
    controller->SetNewCameraInfo("Ortho", Note("switched"), Note("setup"), true);
    EXPECT_EQ(journal, (std::vector<std::string>{"setup", "switched"}));
    EXPECT_FALSE(camera->Orthographic()) << "a forced switch leaves the camera's mode";
    controller->SetNewCameraInfo("Default", Note("switched"), Note("setup"), true);
    ExpectNear(controller->TargetPositionOffset(), {0, 5, -10});
    EXPECT_TRUE(Quaternion::SameRotation(controller->TargetRotationOffset(), Quaternion::Euler(30, 0, 0)));
    EXPECT_FLOAT_EQ(controller->CurrentFollowSpeed(), 5);
    EXPECT_FLOAT_EQ(controller->CurrentLookSpeed(), 6);
    EXPECT_FALSE(controller->IsSwitchPending());
    controller->SetNewCameraInfo("Ortho");
    EXPECT_TRUE(camera->Orthographic()) << "a tweened switch sets the mode at its start";
}

// Whatever ends a tweened switch early, the old switch's tweens stop writing and its
// callback never runs; only the latest switch completes.
TEST_F(CameraControllerTest, ANewSwitchEndsTheRunningOne) {
    struct Case {
        const char* name;
        bool secondForced;
        const char* secondType;
        Vector3 finalOffset;
    };
    for (const Case& c : {Case{"forced", true, "Default", {0, 5, -10}}, Case{"tweened", false, "PlayerKilledCamera", {0, 3, -3}}}) {
        SCOPED_TRACE(c.name);
        journal.clear();
        MakeSettled();
        controller->SetNewCameraInfo("Far", Note("far"));
        // "Far" is now a quarter of the way through its 1 s, so its tweens and its completion are
        // both still pending when the second switch comes.
        Frames(1, 0.25);
        controller->SetNewCameraInfo(c.secondType, Note("second"), {}, c.secondForced);
        // Three seconds outlast both switches, so a tween left over from "Far" would have pulled
        // the offset away and its callback would be in the journal.
        Frames(12, 0.25);
        EXPECT_EQ(journal, std::vector<std::string>{"second"});
        ExpectNear(controller->TargetPositionOffset(), c.finalOffset);
        EXPECT_FALSE(controller->IsSwitchPending());
        // Destroyed at once, so that the old controller does not run on beside the next pass's
        // rig.
        engine::Object::DestroyImmediate(rig);
    }
}

TEST_F(CameraControllerTest, ListedPreviousPresetsUseTheOverrideThenTheOwnSpeeds) {
    MakeSettled();
    controller->SetNewCameraInfo("PlayerKilledCamera", Note("killed"));
    // "Default" is listed, so 20 and 30 replace the preset's own 3 and 4, and 0.25 s replaces its
    // 0.75 s.
    EXPECT_FLOAT_EQ(controller->CurrentFollowSpeed(), 20);
    EXPECT_FLOAT_EQ(controller->CurrentLookSpeed(), 30);
    Frame(0.125);
    EXPECT_TRUE(journal.empty());
    Frame(0.125);
    EXPECT_EQ(journal, std::vector<std::string>{"killed"}) << "the override duration of 0.25 s";
    EXPECT_FLOAT_EQ(controller->CurrentFollowSpeed(), 20) << "the speeds return one frame after completion";
    Frame(0.125);
    EXPECT_FLOAT_EQ(controller->CurrentFollowSpeed(), 3);
    EXPECT_FLOAT_EQ(controller->CurrentLookSpeed(), 4);

    // From a preset that is not listed: the preset's own speeds and duration.
    controller->SetNewCameraInfo("Far", {}, {}, true);
    // "Far" is now the previous preset and is not listed.
    controller->SetNewCameraInfo("PlayerKilledCamera", Note("again"));
    EXPECT_FLOAT_EQ(controller->CurrentFollowSpeed(), 3);
    // Five frames make 0.625 s, short of the preset's 0.75 s. The sixth reaches it exactly,
    // because eighths add up without rounding.
    Frames(5, 0.125);
    EXPECT_EQ(journal.size(), 1u);
    Frame(0.125);
    EXPECT_EQ(journal.back(), "again");
}

TEST_F(CameraControllerTest, SpeedsCanReturnSmoothlyAfterTheSwitch) {
    MakeSettled();
    controller->SetNewCameraInfo("Smooth", Note("done"));
    EXPECT_FLOAT_EQ(controller->CurrentFollowSpeed(), 0) << "the override speeds from Default";
    Frame(0.25);
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
    // Over 1 s on the preset's linear curve, from the switch speeds to the preset's own.
    Frame(0.25);
    // A quarter of the second has passed: 0 to 8 gives 2 and 0 to 4 gives 1. With a smooth
    // duration set, the speeds ease back instead of jumping one frame after completion.
    EXPECT_FLOAT_EQ(controller->CurrentFollowSpeed(), 2);
    EXPECT_FLOAT_EQ(controller->CurrentLookSpeed(), 1);
    Frames(3, 0.25);
    EXPECT_FLOAT_EQ(controller->CurrentFollowSpeed(), 8);
    EXPECT_FLOAT_EQ(controller->CurrentLookSpeed(), 4);
}

// The switch tweens may run on real time, but the completion always waits scaled time: in slow
// motion it comes late and at time scale 0 never.
TEST_F(CameraControllerTest, AnUnscaledSwitchStillCompletesOnScaledTime) {
    MakeSettled();
    runtime.GetTime().SetTimeScale(0.5f);
    controller->SetNewCameraInfo("Unscaled", Note("done"));
    // One second of real time ends the 1 s tweens, but at half speed it counts as only 0.5 s for
    // the completion.
    Frames(4, 0.25);
    ExpectNear(controller->TargetPositionOffset(), {0, 0, -4});
    EXPECT_TRUE(journal.empty()) << "half a scaled second has passed";
    Frames(4, 0.25);
    EXPECT_EQ(journal, std::vector<std::string>{"done"});

    runtime.GetTime().SetTimeScale(0);
    // Moves the offset away from (0, 0, -4) first. Otherwise the check below would hold even if
    // the frozen switch's tweens never ran.
    controller->SetNewCameraInfo("Default", {}, {}, true);
    controller->SetNewCameraInfo("Unscaled", Note("frozen"));
    // Five real seconds at time scale 0: the tweens finish, while the completion sees no time pass
    // and stays pending.
    Frames(20, 0.25);
    ExpectNear(controller->TargetPositionOffset(), {0, 0, -4});
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_TRUE(controller->IsSwitchPending());
}

TEST_F(CameraControllerTest, UnknownPresetsAreIgnored) {
    MakeSettled();
    controller->SetNewCameraInfo("Far", Note("far"));
    // An unknown name is turned away before anything changes, even when forced: no callback runs
    // and the switch in progress is kept. Names are matched with case, so "default" is unknown as
    // well.
    controller->SetNewCameraInfo("Missing", Note("switched"), Note("setup"), true);
    controller->SetNewCameraInfo("default", Note("switched"), Note("setup"));
    EXPECT_EQ(controller->CurrentCameraInfo()->Type, "Far");
    // 1.25 s, enough for the 1 s switch to "Far" to complete.
    Frames(5, 0.25);
    EXPECT_EQ(journal, std::vector<std::string>{"far"}) << "the running switch went on";
}

TEST_F(CameraControllerTest, WithoutAPresetTheCameraStaysStill) {
    Make();
    rig->GetTransform().SetPosition({4, 4, 4});
    controller->SetCurrentTarget(&target);
    target.SetPosition({-3, 0, 9});
    controller->Shake(Note("shake ended"));
    // Called directly as well, so that neither a manual update nor the frames below may move the
    // camera.
    controller->UpdateCamera(1, 1);
    // 2.5 s would end the default shake of 0.2 s many times over if it were running.
    Frames(10, 0.25);
    EXPECT_EQ(rig->GetTransform().GetPosition(), (Vector3{4, 4, 4}));
    EXPECT_EQ(controller->CurrentCameraInfo(), nullptr);
    EXPECT_TRUE(journal.empty()) << "the shake waits for a preset";
    controller->Refresh();
    EXPECT_EQ(rig->GetTransform().GetPosition(), (Vector3{4, 4, 4}));
}

TEST_F(CameraControllerTest, FollowingJumpsWhenTheStepCoversTheWholeWay) {
    Make({{"cameraInfos", json::array({{{"Type", "Fast"}, {"PositionOffset", Vec(0, 1, -1)}, {"FollowSpeed", 10}, {"LookSpeed", 10}}})}});
    controller->SetNewCameraInfo("Fast", {}, {}, true);
    controller->SetCurrentTarget(&target);
    target.SetPosition({5, 0, 5});
    // Switched a second time because setting the target has rewritten the offset to hold the
    // camera still. This restores the preset's (0, 1, -1), so there is a way to travel.
    controller->SetNewCameraInfo("Fast", {}, {}, true);
    // Speed 10 times 0.2 s is 2, more than the whole way, so the camera lands on the goal (5, 1,
    // 4) and does not overshoot.
    controller->UpdateCamera(0.2f, 0.2f);
    ExpectNear(rig->GetTransform().GetPosition(), {5, 1, 4});
    // A tenth of the way with a tenth of the time.
    target.SetPosition({15, 0, 5});
    // 10 times 0.01 s is 0.1: of the ten units from x = 5 to 15 the camera covers one.
    controller->UpdateCamera(0.01f, 0.01f);
    ExpectNear(rig->GetTransform().GetPosition(), {6, 1, 4});
}

TEST_F(CameraControllerTest, SettingTheTargetKeepsTheCameraWhereItIs) {
    MakeSettled();
    Frames(4, 0.25);
    const Vector3 before = rig->GetTransform().GetPosition();
    engine::Transform& other = engine::GameObject::Create("Other")->GetTransform();
    other.SetPosition({-7, 2, 30});
    // The offset becomes the difference between the camera's place and the new target, so the goal
    // stays put and the frames that follow have nothing to catch up with.
    controller->SetCurrentTarget(&other);
    ExpectNear(controller->TargetPosition(), before);
    Frames(4, 0.25);
    ExpectNear(rig->GetTransform().GetPosition(), before);
    controller->SetCurrentTarget(nullptr);
    // Without a target the offset is the position itself.
    ExpectNear(controller->TargetPosition(), before);
}

TEST_F(CameraControllerTest, AShakeDisplacesTheCameraAndTheFollowBringsItBack) {
    MakeSettled();
    Frames(20, 0.02);
    const Vector3 pose = rig->GetTransform().GetPosition();
    const Quaternion rotation = rig->GetTransform().GetRotation();
    controller->Shake(Note("shake ended"));
    EXPECT_TRUE(controller->IsShake());
    // In one frame the default shake may throw the camera at most its Amount of 0.1 away; the
    // extra 1e-5 below allows for rounding.
    Frame(0.02);
    const float thrown = Vector3::Distance(rig->GetTransform().GetPosition(), pose);
    EXPECT_GT(thrown, 0);
    EXPECT_LE(thrown, 0.1f + 1e-5f);
    // The default shake lasts 0.2 s; it ends in the update after its time ran out.
    Frames(8, 0.02);
    // Nine frames have run since the shake began, or 0.18 s of its 0.2 s. Four more make 0.26 s.
    EXPECT_TRUE(journal.empty());
    Frames(4, 0.02);
    EXPECT_EQ(journal, std::vector<std::string>{"shake ended"});
    EXPECT_FALSE(controller->IsShake());
    // The shake moves the camera but not the pose it follows. At speed 5 each frame of 0.02 s
    // takes back a tenth of the error, and 120 of them leave about three millionths of it.
    Frames(120, 0.02);
    ExpectNear(rig->GetTransform().GetPosition(), pose, 1e-4f);
    EXPECT_TRUE(Quaternion::SameRotation(rig->GetTransform().GetRotation(), rotation));
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(CameraControllerTest, AReplacedShakeDropsItsCallbackAndBreakShakeEndsAtOnce) {
    MakeSettled();
    // The values are Duration, Amount, DecreaseFactor and IsUnscale, in that order.
    controller->Shake({5, 0.2f, 0, false}, Note("first"));
    Frame(0.02);
    controller->Shake({0.05f, 0.2f, 0, true}, Note("second"));
    // 0.2 s, enough for the second shake of 0.05 s but not for the first of 5 s, which could not
    // have ended by itself yet.
    Frames(10, 0.02);
    EXPECT_EQ(journal, std::vector<std::string>{"second"});

    controller->Shake({5, 0.2f, 0.1f, false}, Note("broken"));
    // One second in four exact steps: an Amount of 0.2 falling by 0.1 per second leaves 0.1.
    Frames(4, 0.25);
    EXPECT_NEAR(controller->CurrentShakeInfo().Amount, 0.1f, 1e-6f) << "0.1 per second lost over one second";
    controller->BreakShake();
    EXPECT_EQ(journal.back(), "broken");
    EXPECT_FALSE(controller->IsShake());
    // A negative duration marks that no shake is running, and the second BreakShake then has no
    // callback left to run.
    EXPECT_FLOAT_EQ(controller->CurrentShakeInfo().Duration, -1);
    controller->BreakShake();
    Frames(3, 0.02);
    EXPECT_EQ(journal.size(), 2u) << "a shake's callback runs once";
}

TEST_F(CameraControllerTest, DisposeStopsEveryTweenAndDelayedCallAndEndsTheShake) {
    struct Case {
        const char* name;
        const char* preset;
        int framesBeforeDispose;  // of 1/4 s
    };
    // While tweening; after completion with the speed tweens running; after completion with
    // the one-frame speed reset pending.
    for (const Case& c : {Case{"switching", "Smooth", 0}, Case{"speeds tweening", "Smooth", 2}, Case{"speed reset pending", "PlayerKilledCamera", 1}}) {
        SCOPED_TRACE(c.name);
        journal.clear();
        MakeSettled();
        controller->SetNewCameraInfo(c.preset, Note("switched"));
        // The size tween of 2 s and the shake of 10 s are both longer than the longest wait before
        // Dispose, so every case disposes them while they run.
        TweenInfo size;
        size.Duration = 2;
        size.Value = 20;
        controller->SwitchSize(size, Note("sized"));
        controller->Shake({10, 0.1f, 0, false}, Note("shake ended"));
        // Both presets come from "Default" here and complete after 0.25 s, or one frame. Two
        // frames are therefore 0.25 s into the 1 s speed change of "Smooth", and one frame stops
        // "PlayerKilledCamera" just before its speeds return.
        Frames(c.framesBeforeDispose, 0.25);
        // In two of the cases the switch has already completed and noted itself, so the journal is
        // compared with this copy. Dispose may add the end of the shake and nothing else.
        const std::vector<std::string> before = journal;
        controller->Dispose();
        EXPECT_EQ(journal.size(), before.size() + 1);
        EXPECT_EQ(journal.back(), "shake ended");
        // Taken after Dispose, because the tweens may stop at any value on their way. What counts
        // is that the values no longer change.
        const Vector3 offset = controller->TargetPositionOffset();
        const Quaternion angle = controller->TargetRotationOffset();
        const float follow = controller->CurrentFollowSpeed();
        const float look = controller->CurrentLookSpeed();
        const float fieldOfView = camera->FieldOfView();
        // Three seconds, longer than any of the tweens or delayed calls had left.
        Frames(12, 0.25);
        EXPECT_EQ(journal.size(), before.size() + 1);
        EXPECT_EQ(controller->TargetPositionOffset(), offset);
        EXPECT_EQ(controller->TargetRotationOffset(), angle);
        EXPECT_EQ(controller->CurrentFollowSpeed(), follow);
        EXPECT_EQ(controller->CurrentLookSpeed(), look);
        EXPECT_EQ(camera->FieldOfView(), fieldOfView);
        EXPECT_FALSE(controller->IsShake());
        engine::Object::DestroyImmediate(rig);
    }
}

TEST_F(CameraControllerTest, ADestroyedControllerLeavesNothingRunning) {
    MakeSettled();
    controller->SetNewCameraInfo("Smooth", Note("switched"));
    TweenInfo size;
    size.Duration = 1;
    size.Value = 30;
    controller->SwitchSize(size, Note("sized"));
    controller->Shake(Note("shake ended"));
    engine::Object::Destroy(rig);
    Frame(0.02);  // the object goes at the end of this frame, before anything was due
    Frames(12, 0.25);
    // Destruction is quieter than Dispose: here even the shake ends without its callback.
    EXPECT_TRUE(journal.empty());
}

// Records where the camera stands when its own hooks run, after the controller's.
class Probe : public engine::Behaviour {
    ENGINE_CLASS_IN("CameraControllerTest", Probe, engine::Behaviour)

public:
    void FixedUpdate() override { Record("fixed"); }
    void Update() override { Record("update"); }
    void LateUpdate() override { Record("late"); }
    // Empty until the camera has left the origin, then the name of the first phase that saw it
    // elsewhere.
    std::string firstMoved;

private:
    void Record(const char* phase) {
        // Relies on the rig starting at the origin and on a goal that lies away from it.
        if (firstMoved.empty() && !(GetTransform().GetPosition() == Vector3::Zero())) firstMoved = phase;
    }
};

TEST_F(CameraControllerTest, EachPresetMovesTheCameraInItsOwnFramePhase) {
    const struct {
        int updateType;
        const char* phase;
    } cases[] = {{0, "update"}, {1, "late"}, {2, "fixed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        // At speed 1000 a single step covers the whole way, so the first update that follows at
        // all is certain to be noticed.
        Make({{"cameraInfos", json::array({{{"Type", "Phase"}, {"FollowSpeed", 1000}, {"UpdateType", c.updateType}}})}});
        controller->SetNewCameraInfo("Phase", {}, {}, true);
        controller->SetCurrentTarget(&target);
        // Setting the target has made the camera's present place its goal. Without this second
        // switch it would never move and the probe would stay empty.
        controller->SetNewCameraInfo("Phase", {}, {}, true);
        Probe* probe = rig->AddComponent<Probe>();
        Frame(0.03);  // one physics step
        // Only the first sighting is kept, so a move in an earlier phase would be recorded under
        // that phase and fail the case.
        EXPECT_EQ(probe->firstMoved, c.phase);
        engine::Object::DestroyImmediate(rig);
    }
}

TEST_F(CameraControllerTest, FollowAndLookUseTheFrameTimeEachPresetAsksFor) {
    Make({{"cameraInfos",
           json::array({{{"Type", "Real"}, {"FollowSpeed", 1}, {"LookSpeed", 1}},
                        {{"Type", "Scaled"}, {"FollowSpeed", 1}, {"LookSpeed", 1}, {"IsUnscaleFollowTime", false}, {"IsUnscaleLookTime", false}},
                        {{"Type", "Clamped"}, {"FollowSpeed", 1}, {"LookSpeed", 1}, {"ShouldClampDeltaTime", true},
                         {"ClampFollowDeltaTime", {{"Min", 0}, {"Max", 0.05}}}, {"ClampLookDeltaTime", {{"Min", 0}, {"Max", 0}}}}})}});
    // With scaled time standing still, any movement below must come from real frame time.
    runtime.GetTime().SetTimeScale(0);
    const struct {
        const char* preset;
        float moved;  // of the way to the target, after one frame of 1/4 s
        bool turned;
    } cases[] = {{"Real", 0.25f, true}, {"Scaled", 0, false}, {"Clamped", 0.05f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        // All cases share one rig, so each starts from the same place. It is turned a quarter away
        // from the preset's angle, so that any look time at all would show.
        rig->GetTransform().SetPosition(Vector3::Zero());
        rig->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
        target.SetPosition({0, 0, 8});
        controller->SetNewCameraInfo(c.preset, {}, {}, true);
        controller->SetCurrentTarget(&target);
        // Puts the preset's zero offset back after SetCurrentTarget, so the goal is the target
        // itself, eight units away.
        controller->SetNewCameraInfo(c.preset, {}, {}, true);
        Frame(0.25);
        // "Real" moves 8 * 0.25 = 2. "Clamped" is held to 0.05 s of follow time and moves 0.4, and
        // its look time is held to 0, so it does not turn.
        ExpectNear(rig->GetTransform().GetPosition(), {0, 0, 8 * c.moved});
        EXPECT_EQ(!Quaternion::SameRotation(rig->GetTransform().GetRotation(), Quaternion::Euler(0, 90, 0)), c.turned);
    }
}

TEST_F(CameraControllerTest, TheRotationTargetFollowsTheLookTargetOrTheAngle) {
    Make({{"cameraInfos", json::array({{{"Type", "Look"}, {"Angle", Vec(10, 0, 0)}}})}});
    controller->SetNewCameraInfo("Look", {}, {}, true);
    // Worked out on each call from the present state, so no frame is needed between the steps of
    // this test.
    EXPECT_TRUE(Quaternion::SameRotation(controller->TargetRotation(), Quaternion::Euler(10, 0, 0), 1e-4f));
    controller->SetAdditionalRotationOffset({0, 5, 0});
    EXPECT_TRUE(Quaternion::SameRotation(controller->TargetRotation(), Quaternion::Euler(10, 5, 0), 1e-4f));
    controller->SetAdditionalRotationOffset(Vector3::Zero());

    // Looking at a target straight ahead keeps the preset's angle on top of the look.
    engine::Transform& look = engine::GameObject::Create("Look")->GetTransform();
    look.SetPosition({0, 0, 10});
    controller->SetCurrentLookTarget(&look);
    EXPECT_TRUE(Quaternion::SameRotation(controller->TargetRotation(), Quaternion::Euler(10, 0, 0), 1e-4f));
    // A target to the right: a quarter turn about Y.
    look.SetPosition({10, 0, 0});
    EXPECT_TRUE(Quaternion::SameRotation(controller->TargetRotation(), Quaternion::Euler(10, 90, 0), 1e-4f));
    // Only the controlled axes of the look count.
    look.SetPosition({0, 10, 10});
    // The target is as high as it is far, which would pitch the view by 45 degrees. With Y alone
    // that part is dropped, and the preset's 10 degrees are added afterwards.
    controller->SetCurrentControlledRotationAxis(VectorAxis::Y);
    EXPECT_TRUE(Quaternion::SameRotation(controller->TargetRotation(), Quaternion::Euler(10, 0, 0), 1e-4f));
    controller->SetCurrentControlledRotationAxis(VectorAxis::All);
    // Standing on the look target: a defined backward view, not NaN.
    look.SetPosition(rig->GetTransform().GetPosition());
    EXPECT_TRUE(Quaternion::SameRotation(controller->TargetRotation(), Quaternion::Euler(10, 180, 0), 1e-4f));
    // Taking the look target's own facing, reduced to the controlled axes.
    look.SetRotation(Quaternion::Euler(20, 40, 60));
    controller->SetUseLookForward(true);
    controller->SetCurrentControlledRotationAxis(VectorAxis::Y);
    // The preset's 10 degrees are missing here, since in this mode the look target's facing
    // replaces them instead of carrying them.
    EXPECT_TRUE(Quaternion::SameRotation(controller->TargetRotation(), Quaternion::Euler(0, 40, 0), 1e-4f));
    // A switch resets the look target and the look mode.
    controller->SetNewCameraInfo("Look", {}, {}, true);
    EXPECT_EQ(controller->CurrentLookTarget(), nullptr);
    EXPECT_FALSE(controller->UseLookForward());
}

TEST_F(CameraControllerTest, PositionOffsetsAddUpAsTheModesSay) {
    MakeSettled();
    // Facing +Z: two units backwards along the view is -Z.
    rig->GetTransform().SetRotation(Quaternion::Identity());
    controller->SetAdditionalPositionOffset(2);
    controller->SetAdditionalPositionOffsetVector({1, 0, 0});
    ExpectNear(controller->TargetPosition(), Vector3(1, 0, 2) + Vector3(0, 5, -10) + Vector3(0, 0, -2) + Vector3(1, 0, 0));
    // Scales the sum of the offsets but not the target's position: (1, 5, -12) * 2 added to (1, 0,
    // 2) gives (3, 10, -22).
    controller->SetScale(2);
    ExpectNear(controller->TargetPosition(), Vector3(1, 0, 2) + (Vector3(0, 5, -10) + Vector3(0, 0, -2) + Vector3(1, 0, 0)) * 2);
    controller->SetScale(std::numeric_limits<float>::quiet_NaN());
    ExpectErrors(1, "CameraController.Scale");
    controller->SetScale(1);

    // Behind the target along its facing: (0, y, 0) - forward * (|offset| + |forward offset|).
    controller->SetAdditionalPositionOffset(0);
    controller->SetAdditionalPositionOffsetVector(Vector3::Zero());
    // A quarter turn about Y makes the target face +X, so behind it is -X.
    target.SetRotation(Quaternion::Euler(0, 90, 0));
    controller->SetNewCameraInfo("PlayerKilledCamera", {}, {}, true);  // offset (0, 3, -3)
    controller->SetUseTargetForwardForPosition(true);
    // The length of the preset's offset (0, 3, -3), from 9 + 9.
    const float length = std::sqrt(18.0f);
    // The length of (0, 3, -4) is 5. All of it goes behind the target, and the height is kept on
    // top.
    ExpectNear(controller->CalculatePositionOffset({0, 3, -4}), {-5, 3, 0});
    // The offset is rewritten in the new mode.
    ExpectNear(controller->TargetPositionOffset(), {-length, 3, 0});
    EXPECT_EQ(controller->CalculatePositionOffset(VectorAxis::Y, {0, 3, -4}), (Vector3{0, 3, 0}));
    // Reset by the next switch.
    controller->SetNewCameraInfo("Default", {}, {}, true);
    EXPECT_FALSE(controller->UseTargetForwardForPosition());
    EXPECT_FLOAT_EQ(controller->AdditionalPositionOffset(), 0);
}

TEST_F(CameraControllerTest, SwitchSizeSetsOrTweensTheFieldOfViewOrTheOrthographicSize) {
    Make();
    TweenInfo info;
    info.Value = 40;
    // Forced: the size and the callback are both done before the call returns.
    controller->SwitchSize(info, Note("forced"), true);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40);
    EXPECT_EQ(journal, std::vector<std::string>{"forced"});

    // A curve without keys eases linearly.
    info.Value = 20;
    info.Duration = 0.5f;
    controller->SwitchSize(info, Note("linear"));
    // Half of the 0.5 s, so halfway from 40 to 20.
    Frame(0.25);
    EXPECT_FLOAT_EQ(controller->CameraSize(), 30);
    Frame(0.25);
    EXPECT_FLOAT_EQ(controller->CameraSize(), 20);
    EXPECT_EQ(journal.back(), "linear");

    // The curve is the ease: smoothstep at a quarter of the time is 0.15625 of the way.
    camera->SetOrthographic(true);
    info.Value = 1;
    info.Curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    controller->SwitchSize(info, Note("eased"));
    Frame(0.125);
    // The camera's orthographic size starts at 5 and has 4 to go; 4 * 0.15625 = 0.625, which
    // leaves 4.375.
    EXPECT_NEAR(camera->OrthographicSize(), 5 - 4 * 0.15625f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 20) << "an orthographic camera sizes its orthographic size";
    // A new size tween replaces the running one.
    info.Value = 9;
    controller->SwitchSize(info, Note("replaced"));
    // One second is twice the tween's duration, so the replaced tween would have had time to
    // finish and note itself too.
    Frames(8, 0.125);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 9);
    EXPECT_EQ(journal.back(), "replaced");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "eased"), 0);
}

// The shape the level templates use, field by field; a damaged frame phase is reported.
TEST_F(CameraControllerTest, ALevelCameraReadsFromContent) {
    // Matches the names and shapes that content uses, including the spelling IsOrtographic.
    // UpdateType 9 is out of range on purpose and must fall back to Late with one error.
    const json preset = {{"Type", "PlayerKilledCamera"},
                         {"PositionOffset", Vec(0, 4, -6)},
                         {"Angle", Vec(35, 0, 0)},
                         {"FollowSpeed", 3},
                         {"LookSpeed", 4},
                         {"switchDuration", 0.6},
                         {"SwitchAxis", -1},
                         {"SwitchSettings", {{"PrevCameraTypes", json::array({"Default"})}, {"SwitchDuration", 0.4}, {"SwitchFollowSpeed", 6}, {"SwitchLookSpeed", 8}}},
                         {"SwitchPositionCurve", {{{"time", 0}, {"value", 0}}, {{"time", 1}, {"value", 1}}}},
                         {"SwitchRotationCurve", {{{"time", 0}, {"value", 0}}, {{"time", 1}, {"value", 1}}}},
                         {"UseUnscaledSwitch", true},
                         {"SmoothSpeedsChangeDurationAfterSwitch", 0.5},
                         {"SmoothSpeedsChangeCurve", {{{"time", 0}, {"value", 0}}, {{"time", 1}, {"value", 1}}}},
                         {"useGlobal", true},
                         {"IsUnscaleFollowTime", true},
                         {"IsUnscaleLookTime", true},
                         {"IsOrtographic", false},
                         {"UpdateType", 9},
                         {"ShouldClampDeltaTime", true},
                         {"ClampFollowDeltaTime", {{"Min", 0}, {"Max", 0.05}}},
                         {"ClampLookDeltaTime", {{"Min", 0}, {"Max", 0.05}}}};
    const json controllerFields = {
        {"shouldSetupAwake", true},
        {"defaultCameraType", "PlayerKilledCamera"},
        {"defaultControlPositionAxis", -1},
        {"defaultControlRotationAxis", 2},
        {"cameraInfos", json::array({preset})},
        {"currentCamera", LocalRef("camera")},
        {"lookTargetCorrectionOffset", 0.002},
        {"defaultShakeInfo", {{"Duration", 0.3}, {"Amount", 0.2}, {"DecreaseFactor", 0.5}, {"IsUnscale", true}}}};
    const json components = json::array({{{"class", "Camera"}, {"id", "camera"}, {"fields", {{"fieldOfView", 50}}}},
                                          {{"class", "CameraController"}, {"fields", controllerFields}}});
    WriteContent("Assets/Resources/Levels/CameraLevel.prefab", {{"root", {{"name", "LevelCamera"}, {"components", components}}}});
    InstallContent();
    // Resources are named by their path below Assets/Resources, without the file ending.
    auto* prefab = runtime.Service<engine::ResourceStore>().Load<engine::GameObject>("Levels/CameraLevel");
    ASSERT_NE(prefab, nullptr);
    // shouldSetupAwake is on, so the copy sets itself up during this call and has its preset and
    // pose before any frame.
    engine::GameObject* level = engine::Instantiate(*prefab);
    ExpectErrors(1, "preset 'PlayerKilledCamera' has the unknown update type 9; using Late");
    auto* loaded = level->GetComponent<CameraController>();
    ASSERT_NE(loaded->CurrentCameraInfo(), nullptr);
    const CameraInfo& info = *loaded->CurrentCameraInfo();
    EXPECT_EQ(info.Type, "PlayerKilledCamera");
    EXPECT_EQ(info.PositionOffset, (Vector3{0, 4, -6}));
    EXPECT_EQ(info.UpdateType, UnityUpdateType::Late);
    EXPECT_EQ(info.SwitchSettings.PrevCameraTypes, std::vector<std::string>{"Default"});
    EXPECT_FLOAT_EQ(info.ClampFollowDeltaTime.Max, 0.05f);
    EXPECT_TRUE(info.UseUnscaledSwitch);
    EXPECT_EQ(loaded->CurrentControlledRotationAxis(), VectorAxis::Y);
    EXPECT_FLOAT_EQ(loaded->CurrentCamera()->FieldOfView(), 50);
    // No target is given, so the preset's offset is taken as the position itself.
    ExpectNear(level->GetTransform().GetPosition(), {0, 4, -6});
    // Called without values, it uses the defaultShakeInfo read from the content.
    loaded->Shake();
    EXPECT_FLOAT_EQ(loaded->CurrentShakeInfo().Duration, 0.3f);
    EXPECT_TRUE(loaded->CurrentShakeInfo().IsUnscale);
}

TEST_F(CameraControllerTest, TheExampleDriverSwitchesToItsTypeAndShakes) {
    MakeSettled();
    auto* driver = engine::GameObject::Create("CameraTest")->AddComponent<CameraTestController>();
    testsupport::ConfigureFields(*driver, {{"_cameraController", Handle(controller)}, {"_cameraType", "Far"}});
    driver->Refresh();
    EXPECT_EQ(controller->CurrentCameraInfo()->Type, "Far");
    EXPECT_TRUE(controller->IsSwitchPending()) << "not forced";
    driver->Shake();
    EXPECT_TRUE(controller->IsShake());
    // The rig was made without a defaultShakeInfo, so the built-in default applies.
    EXPECT_EQ(controller->CurrentShakeInfo(), CameraShakeInfo::Default());
}

// Needs no runtime, since presets are plain values.
TEST(CameraInfo, DefaultsAreThoseOfANewPreset) {
    const CameraInfo info;
    EXPECT_EQ(info.SwitchAxis, VectorAxis::All);
    EXPECT_TRUE(info.useGlobal);
    EXPECT_TRUE(info.IsUnscaleFollowTime);
    EXPECT_TRUE(info.IsUnscaleLookTime);
    EXPECT_EQ(info.UpdateType, UnityUpdateType::Late);
    for (const engine::AnimationCurve* curve : {&info.SwitchPositionCurve, &info.SwitchRotationCurve, &info.SmoothSpeedsChangeCurve}) {
        EXPECT_NEAR(curve->Evaluate(0), 0, 1e-6f);
        // Tells a linear curve from an eased one: smoothstep would give 0.15625 here.
        EXPECT_NEAR(curve->Evaluate(0.25f), 0.25f, 1e-6f);
        EXPECT_NEAR(curve->Evaluate(1), 1, 1e-6f);
    }
    EXPECT_EQ(CameraShakeInfo::Default(), (CameraShakeInfo{0.2f, 0.1f, 0, false}));
}

}  // namespace
