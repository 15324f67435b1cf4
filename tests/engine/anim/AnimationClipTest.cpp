/*
 * Tests how clips pose bones, fire events and are swapped or loaded. Most tests describe a
 * controller as JSON, build an animator on it, advance it with explicit Evaluate steps and compare
 * the pose or the journal of received events with values worked out from straight-line curves. The
 * override tests replace clips under a running state, and the content tests send the same
 * descriptions through asset files, where a fault must leave one error line and a usable default.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationEventMethods.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ResourceStore.h"
#include "tests/engine/anim/AnimatorTestSupport.h"

namespace engine::animtest {
namespace {

using Json = nlohmann::json;
using Entries = std::vector<std::string>;
constexpr float Tolerance = 1e-4f;

// Keys of a straight line from (t0, v0) to (t1, v1).
Json Line(float t0, float v0, float t1, float v1) {
    // Both tangents equal the slope, which makes the interpolated curve a straight line, so
    // expected values can be worked out by hand. From (0, 0) to (1, 2) the slope is 2. The two
    // times must differ, or the division has no finite result.
    const float slope = (v1 - v0) / (t1 - t0);
    return {{{"time", t0}, {"value", v0}, {"inTangent", slope}, {"outTangent", slope}},
            {{"time", t1}, {"value", v1}, {"inTangent", slope}, {"outTangent", slope}}};
}
// The axis is used as the member name, so one call describes the keys of a single axis and the
// other axes stay without keys.
Json Curve(const std::string& path, const std::string& property, const std::string& axis, Json keys) {
    return {{"Path", path}, {"Property", property}, {axis, std::move(keys)}};
}
Json Event(float time, const std::string& functionName, const std::string& key = {}) {
    return {{"Time", time}, {"FunctionName", functionName}, {"StringParameter", key}};
}
// One state playing the clip written in place.
Json OneState(Json clip) { return {{"States", {{{"Name", "Play"}, {"Clip", std::move(clip)}}}}}; }

// Takes "OnAttack" through a method table and writes it to the journal.
class AttackReceiver : public Behaviour, public IAnimationEventReceiver {
    ENGINE_CLASS_IN("AnimTest", AttackReceiver, Behaviour)

public:
    AttackReceiver() {
        // The handler captures this, which is sound because the table is a member and goes with
        // the component.
        _methods.Add("OnAttack", [this](const AnimationEvent& e) {
            Lines().push_back("attack " + e.StringParameter);
            // Kept as the last statement: the journal line is written first, since the component
            // must not be touched once it is destroyed.
            if (destroySelf) Object::DestroyImmediate(this);
        });
    }
    // Passes on the table's answer. A name that the table lacks, such as "OnParry", ends in the
    // animator's warning about a missing receiver.
    bool OnAnimationEvent(const AnimationEvent& animationEvent) override { return _methods.Dispatch(animationEvent); }
    bool destroySelf = false;

private:
    AnimationEventMethods _methods;
};
ENGINE_REGISTER(AttackReceiver);

class AnimationClipTest : public AnimatorTest {
protected:
    // Hero > Arm > Hand, with the hand's Y and Z set so that untouched axes show.
    Animator* MakeRig(AnimatorController* controller) {
        Animator* animator = MakeAnimator(controller);
        GameObject* arm = GameObject::Create("Arm");
        arm->GetTransform().SetParent(&animator->GetTransform(), false);
        GameObject* hand = GameObject::Create("Hand");
        hand->GetTransform().SetParent(&arm->GetTransform(), false);
        hand->GetTransform().SetLocalPosition({0, 5, 7});
        return animator;
    }
    // Works only on a rig from MakeRig, as the results of Find are used unchecked. Any name other
    // than "Arm" yields the hand.
    static Transform& Bone(Animator& animator, const std::string& name) {
        Transform* arm = animator.GetTransform().Find("Arm");
        return name == "Arm" ? *arm : *arm->Find("Hand");
    }
};

TEST_F(AnimationClipTest, CurvesPoseTheBonesTheyNameOnEveryEvaluation) {
    struct Case {
        const char* name;
        bool loop;
        float speed;
        std::vector<float> steps;
        float handX;  // after the steps
    };
    // The hand's X rises by 2 a second, so the expected value is twice the clip time. Steps of
    // 0.75 and 0.75 pass the end at 1 and hold 2; with looping, 0.75 and 0.5 make 1.25, which
    // wraps to 0.25 and gives 0.5; at speed 2 a step of 0.25 reaches time 0.5 and gives 1.
    const Case cases[] = {
        {"a quarter in", false, 1, {0.25f}, 0.5f},
        {"a clip that ends holds its last pose", false, 1, {0.75f, 0.75f}, 2},
        {"a loop starts over", true, 1, {0.75f, 0.5f}, 0.5f},
        {"the animator's speed scales the clip's time", false, 2, {0.25f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One curve for each property and each depth of the path; the empty path stands for the
        // animator's own object.
        Animator* animator = MakeRig(MakeController(OneState(
            {{"Length", 1},
             {"Loop", c.loop},
             {"Curves",
              {Curve("Arm/Hand", "Position", "X", Line(0, 0, 1, 2)), Curve("Arm", "Scale", "Y", Line(0, 1, 1, 3)),
               Curve("", "Rotation", "Y", Line(0, 0, 1, 90))}}})));
        animator->SetSpeed(c.speed);
        for (float step : c.steps) animator->Evaluate(step);
        const Vector3 hand = Bone(*animator, "Hand").GetLocalPosition();
        EXPECT_NEAR(hand.x, c.handX, Tolerance);
        EXPECT_EQ(hand.y, 5) << "an axis without keys keeps its value";
        EXPECT_EQ(hand.z, 7);
        // The curves are linear over the same second, so the hand's X also predicts the others. At
        // time 0.25 it is 0.5, the arm's scale is 1.5 and the root's angle is 22.5 degrees.
        EXPECT_NEAR(Bone(*animator, "Arm").GetLocalScale().y, 1 + c.handX, Tolerance);
        EXPECT_NEAR(animator->GetTransform().GetLocalEulerAngles().y, 45 * c.handX, 1e-3);
        Object::DestroyImmediate(animator->GetGameObject());
    }
}

TEST_F(AnimationClipTest, RebindAndAZeroStepPoseTheDefaultStateAtItsStart) {
    // The hand's X is 3 + 2t, so its start pose of 3 differs from both the rig's own 0 and the 4
    // reached halfway.
    Animator* animator = MakeRig(MakeController(OneState({{"Length", 1}, {"Curves", {Curve("Arm/Hand", "Position", "X", Line(0, 3, 1, 5))}}})));
    animator->Evaluate(0.5f);
    EXPECT_NEAR(Bone(*animator, "Hand").GetLocalPosition().x, 4, Tolerance);
    animator->Rebind();
    // After a rebind no state is playing until the next evaluation. A step of zero is enough to
    // enter the default state and to pose it at time 0.
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo().IsName("Play"));
    animator->Evaluate(0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Play"));
    EXPECT_NEAR(Bone(*animator, "Hand").GetLocalPosition().x, 3, Tolerance);
}

TEST_F(AnimationClipTest, RootCurvesGiveTheRootsVelocityOverEachAdvance) {
    struct Case {
        const char* name;
        float speed;
        std::vector<float> steps;
        Vector3 velocity;  // over the last step
        float angularY;
    };
    const float quarterTurn = static_cast<float>(M_PI) / 2;  // 90 degrees a second, in radians
    // The root moves 2 units and turns 90 degrees a second. In the loop case 0.8 + 0.4 wraps to
    // 0.2 and X jumps from 1.6 back to 0.4. A plain difference would give -3 units a second, but
    // the way actually covered is 0.4 up to the end plus 0.4 after it, so 0.8 / 0.4 = 2.
    const Case cases[] = {
        {"steady", 1, {0.25f}, {2, 0, 0}, quarterTurn},
        {"across the loop's end the root keeps going forward", 1, {0.8f, 0.4f}, {2, 0, 0}, quarterTurn},
        {"half speed moves half as far per second", 0.5f, {0.2f}, {1, 0, 0}, quarterTurn / 2},
        {"no time, no velocity", 1, {0.2f, 0}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animator* animator = MakeAnimator(MakeController(OneState(
            {{"Length", 1}, {"Loop", true}, {"Curves", {Curve("", "Position", "X", Line(0, 0, 1, 2)), Curve("", "Rotation", "Y", Line(0, 0, 1, 90))}}})));
        animator->SetSpeed(c.speed);
        // The velocity belongs to the last step alone. A last step of zero must therefore clear
        // the value left by the step before it, without dividing by the elapsed time.
        for (float step : c.steps) animator->Evaluate(step);
        EXPECT_NEAR(animator->GetVelocity().x, c.velocity.x, 1e-3);
        EXPECT_NEAR(animator->GetVelocity().y, 0, Tolerance);
        EXPECT_NEAR(animator->GetAngularVelocity().y, c.angularY, 1e-3);
        EXPECT_NEAR(animator->GetAngularVelocity().x, 0, Tolerance);
        Object::DestroyImmediate(animator->GetGameObject());
    }
    // Bone curves move bones, not the root.
    Animator* rig = MakeRig(MakeController(OneState({{"Length", 1}, {"Curves", {Curve("Arm", "Position", "X", Line(0, 0, 1, 2))}}})));
    rig->Evaluate(0.5f);
    EXPECT_EQ(rig->GetVelocity(), Vector3{});
}

TEST_F(AnimationClipTest, AMissingBoneIsAWarningAndTheOtherCurvesStillPlay) {
    Animator* animator = MakeRig(MakeController(OneState(
        {{"Name", "Wave"}, {"Length", 1}, {"Curves", {Curve("Arm/Finger", "Position", "X", Line(0, 0, 1, 1)), Curve("Arm", "Position", "X", Line(0, 0, 1, 4))}}})));
    animator->Evaluate(0.5f);
    // A second evaluation shows that the missing bone is reported once and not on every frame. The
    // arm's X is then 4 * 0.75 = 3.
    animator->Evaluate(0.25f);
    ExpectLog(LogLevel::Warning, 1, "Animator on 'Hero': the clip 'Wave' animates 'Arm/Finger', which is not below it");
    EXPECT_NEAR(Bone(*animator, "Arm").GetLocalPosition().x, 3, Tolerance);
}

TEST_F(AnimationClipTest, NamedEventsReachTheirHandlersAndTestsCanFireThem) {
    // One step of 0.6 passes all three events, which must arrive in the order of their times.
    // "OnAttack" goes to the method table, "OnEvent" reaches the journal without an entry in that
    // table, and "OnParry" has no taker.
    Animator* animator = MakeAnimator(MakeController(OneState(
        {{"Length", 1}, {"Events", {Event(0.3f, "OnAttack", "swing"), Event(0.4f, "OnParry"), Event(0.5f, "OnEvent", "whoosh")}}})));
    auto* receiver = animator->GetGameObject()->AddComponent<AttackReceiver>();
    animator->Evaluate(0.6f);
    EXPECT_EQ(TakeJournal(), (Entries{"attack swing", "event whoosh"}));
    ExpectLog(LogLevel::Warning, 1, "Animation event 'OnParry' (\"\") on 'Hero' has no receiver");

    // Firing by name needs no clip time. Without a key the parameter is empty, which leaves the
    // trailing blank in the journal line.
    animator->FireNamedEvent("OnAttack");
    EXPECT_EQ(TakeJournal(), (Entries{"attack "}));

    // A handler that destroys its own component at once leaves the animator sound.
    receiver->destroySelf = true;
    animator->FireNamedEvent("OnAttack");
    EXPECT_EQ(TakeJournal(), (Entries{"attack "}));
    // The component is gone after the previous call, so the same name now finds no receiver and
    // only warns.
    animator->FireNamedEvent("OnAttack");
    ExpectLog(LogLevel::Warning, 1, "Animation event 'OnAttack' (\"\") on 'Hero' has no receiver");
}

TEST_F(AnimationClipTest, AnOverrideControllerSwapsANamedClipOfThePlayingState) {
    AnimatorController* base = MakeController(
        {{"States", {{{"Name", "Idle"}, {"Clip", {{"Name", "AngryDefault"}, {"Length", 1}, {"Loop", true}, {"Events", {Event(0.5f, "OnEvent", "default")}}}}}}}});
    auto* angry = runtime.Objects().Create<AnimationClip>();
    angry->SetName("AngryFast");
    angry->Length = 0.2f;
    angry->Loop = true;
    // The two clips differ in length and in event text and time, so the journal tells which one
    // was playing.
    angry->Events.push_back(AnimationEvent{0.1f, "OnEvent", "fast"});
    auto* override = runtime.Objects().Create<AnimatorOverrideController>();
    override->SetName("Enemy");
    override->SetBaseController(base);
    Animator* animator = MakeAnimator(override);
    animator->Evaluate(0.05f);
    EXPECT_EQ(animator->GetCurrentClip()->GetName(), "AngryDefault");

    override->SetClip("AngryDefault", angry);
    EXPECT_EQ(override->GetClip("AngryDefault"), angry);
    // The state keeps its time in seconds across the swap: 0.05 + 0.1 = 0.15, which passes the new
    // clip's event at 0.1.
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->GetCurrentClip(), angry);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().Length, 0.2f);
    EXPECT_EQ(TakeJournal(), (Entries{"event fast"})) << "the state's time runs on into the new clip";

    // A null clip takes the override away, and the lookup returns the base controller's own clip
    // again.
    override->SetClip("AngryDefault", nullptr);
    EXPECT_EQ(override->GetClip("AngryDefault")->GetName(), "AngryDefault");
    // The time goes on from 0.15 to 0.55 and passes the original event at 0.5. Had the swap kept
    // the fraction of the clip instead, 0.15 of 0.2 would have landed at 0.75, already beyond that
    // event.
    animator->Evaluate(0.4f);
    EXPECT_EQ(TakeJournal(), (Entries{"event default"}));
    // A name that the base controller has no clip for gives null.
    EXPECT_EQ(override->GetClip("Nope"), nullptr);

    // No base: one error and nothing plays; a base that leads back is refused.
    auto* empty = runtime.Objects().Create<AnimatorOverrideController>();
    empty->SetName("Empty");
    Animator* idle = MakeAnimator(empty, "Idle");
    idle->Evaluate(0.1f);
    // The second evaluation checks that the missing base is reported once, not on every step.
    idle->Evaluate(0.1f);
    EXPECT_EQ(idle->GetCurrentAnimatorStateInfo().FullPathHash, 0);
    ExpectErrors(1, "AnimatorOverrideController 'Empty': there is no controller to override");
    empty->SetBaseController(override);
    // Empty now leads to Enemy, so setting Empty as Enemy's base would close a circle that a
    // search for the real controller could not leave. The call is refused and the former base
    // stays in place.
    override->SetBaseController(empty);
    ExpectErrors(1, "AnimatorOverrideController 'Enemy': the controller 'Empty' leads back to it");
    EXPECT_EQ(override->BaseController(), base);
}

TEST_F(AnimationClipTest, ClipsAndOverridesLoadFromContentFiles) {
    // The three clips move the arm's X through ranges that do not overlap, 0 to 1, 10 to 20 and
    // 100 to 200, so the position alone shows which clip is playing.
    const Json curves = {Curve("Arm", "Position", "X", Line(0, 0, 1, 1))};
    WriteContent("Assets/Anim/Idle.asset", {{"class", "AnimationClip"}, {"fields", {{"Length", 1}, {"Curves", curves}}}});
    WriteContent("Assets/Anim/AngryDefault.asset",
                 {{"class", "AnimationClip"}, {"fields", {{"Length", 1}, {"Curves", {Curve("Arm", "Position", "X", Line(0, 10, 1, 20))}}}}});
    WriteContent("Assets/Anim/Angry.asset",
                 {{"class", "AnimationClip"}, {"fields", {{"Length", 1}, {"Curves", {Curve("Arm", "Position", "X", Line(0, 100, 1, 200))}}}}});
    // No fields are given, so the name checked below, "Skeleton", can only come from the file.
    WriteContent("Assets/Anim/Skeleton.asset", {{"class", "Avatar"}});
    WriteContent("Assets/Anim/Fighter.asset",
                 {{"class", "AnimatorController"},
                  {"fields",
                   {{"Parameters", {{{"Name", "Angry"}, {"Type", "Trigger"}}}},
                    {"States", {{{"Name", "Idle"}, {"Clip", GuidRef("Assets/Anim/Idle.asset")}}, {{"Name", "Angry"}, {"Clip", GuidRef("Assets/Anim/AngryDefault.asset")}}}},
                    {"AnyStateTransitions", {{{"To", "Angry"}, {"Conditions", {{{"Mode", "If"}, {"Parameter", "Angry"}}}}}}}}}});
    // Overrides are matched by the original clip's name, here the name of its file. The entry for
    // "Idle" gives no replacement, which must leave that clip as it is instead of clearing it.
    WriteContent("Assets/Resources/Anim/Enemy.asset",
                 {{"class", "AnimatorOverrideController"},
                  {"fields",
                   {{"Controller", GuidRef("Assets/Anim/Fighter.asset")},
                    {"Overrides", {{{"Original", "Idle"}}, {{"Original", "AngryDefault"}, {"Override", GuidRef("Assets/Anim/Angry.asset")}}}}}}});
    // The child has to be called "Arm", because the curves find their bone by that path.
    WriteContent("Assets/Resources/Prefabs/Enemy.prefab",
                 {{"root",
                   {{"components",
                     {{{"class", "Animator"},
                       {"fields", {{"controller", GuidRef("Assets/Resources/Anim/Enemy.asset")}, {"avatar", GuidRef("Assets/Anim/Skeleton.asset")}}}}}},
                    {"children", {{{"name", "Arm"}}}}}}});
    InstallContent();
    auto* prefab = runtime.Service<ResourceStore>().Load<GameObject>("Prefabs/Enemy");
    ASSERT_NE(prefab, nullptr);
    auto* animator = Instantiate(*prefab)->GetComponent<Animator>();
    ASSERT_NE(animator->GetAvatar(), nullptr);
    EXPECT_EQ(animator->GetAvatar()->GetName(), "Skeleton");
    Transform& arm = *animator->GetTransform().Find("Arm");
    animator->Evaluate(0.5f);
    EXPECT_NEAR(arm.GetLocalPosition().x, 0.5f, Tolerance) << "an override without a clip keeps the original";
    animator->SetTrigger("Angry");
    // The trigger moves the animator to Angry within this step, and the new state gets the whole
    // 0.5: 100 + 100 * 0.5 = 150. The original clip would have given 15, so the value also proves
    // the override.
    animator->Evaluate(0.5f);
    EXPECT_NEAR(arm.GetLocalPosition().x, 150, Tolerance);
}

TEST_F(AnimationClipTest, EachFaultOfAClipIsOneErrorLineAndADefault) {
    struct Case {
        Json fields;
        const char* error;
    };
    // The position of a case is part of its file name, and some messages contain that name
    // ("Bad3"), so adding or moving a case means adjusting these texts. The first three faults
    // concern the form of the fields; the last three are well-formed values that make no sense for
    // a clip.
    const Case cases[] = {
        {{{"Length", "long"}}, "Assets/Resources/Anim/Bad0.asset: field 'Length': expected a number"},
        {{{"Curves", {{{"Path", "Arm"}, {"Property", "Colour"}, {"X", Line(0, 0, 1, 1)}}}}}, "field 'Curves[0].Property': expected \"Position\", \"Rotation\" or \"Scale\""},
        {{{"Curves", {{{"Path", "Arm"}, {"X", {{{"time", "now"}}}}}}}}, "field 'Curves[0].X[0]': member 'time' must be a finite number"},
        {{{"Length", -1}}, "AnimationClip 'Bad3': the length -1.000000 is negative; 0 is used"},
        {{{"Curves", {{{"Path", "Arm"}}}}}, "AnimationClip 'Bad4': the curve on 'Arm' has no keys; it is left out"},
        {{{"Length", 1}, {"Events", {Event(-1, "OnAttack")}}}, "AnimationClip 'Bad5': the event 'OnAttack' at -1.000000 s lies outside the clip"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        WriteContent("Assets/Resources/Anim/Bad" + std::to_string(i) + ".asset", {{"class", "AnimationClip"}, {"fields", cases[i].fields}});
    // A valid asset of the wrong class: WrongClip below refers to it where a clip is expected.
    WriteContent("Assets/Resources/Anim/NotAClip.asset", {{"class", "AnimatorController"}, {"fields", OneState(GuidRef("Assets/Resources/Anim/Bad0.asset"))}});
    WriteContent("Assets/Resources/Anim/WrongClip.asset",
                 {{"class", "AnimatorController"}, {"fields", OneState(GuidRef("Assets/Resources/Anim/NotAClip.asset"))}});
    // The number 5 is neither a clip written in place nor a reference to one.
    WriteContent("Assets/Resources/Anim/NumberClip.asset", {{"class", "AnimatorController"}, {"fields", OneState(5)}});
    InstallContent();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].error);
        auto* clip = runtime.Service<ResourceStore>().Load<AnimationClip>("Anim/Bad" + std::to_string(i));
        ASSERT_NE(clip, nullptr);
        // The checked form must be asked for before the errors are counted, because it is what the
        // clip offers for use: a length of -1 has become 0 there, and no event with a negative
        // time remains.
        const auto checked = clip->GetChecked();
        EXPECT_GE(checked->length, 0);
        for (const AnimationEvent& event : checked->events) EXPECT_GE(event.Time, 0);
        ExpectErrors(1, cases[i].error);
    }
    const std::pair<const char*, const char*> controllers[] = {
        {"WrongClip", "WrongClip.asset: field 'States[0].Clip': expected a reference to AnimationClip, got AnimatorController"},
        {"NumberClip", "NumberClip.asset: field 'States[0].Clip': expected a clip"},
    };
    for (const auto& [name, error] : controllers) {
        auto* controller = runtime.Service<ResourceStore>().Load<AnimatorController>(std::string("Anim/") + name);
        ASSERT_NE(controller, nullptr);
        // A field that fails keeps its default: here the whole list of states.
        for (const AnimatorState& state : controller->States) EXPECT_FALSE(state.Clip) << name;
        ExpectErrors(1, error);
    }
}

}  // namespace
}  // namespace engine::animtest
