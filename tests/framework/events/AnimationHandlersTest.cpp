/*
 * Sends keys to the animation event handlers and checks which bus events, effects, sounds and
 * callbacks come out. Objects are made inactive, given their components and fields, and only then
 * switched on, so that a handler wakes with its entries in place. A key enters through OnEvent or
 * through an animator's FireEvent, and a handler acts on its first matching entry. Bus events
 * reach the test only for keys passed to recorder.Listen; they share one ordered journal with the
 * lines tests add themselves, and Take returns that journal and empties it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ResourceStore.h"
#include "framework/events/AnimationEffectEventHandler.h"
#include "framework/events/AnimationEventKeys.h"
#include "framework/events/AnimationGroupEventHandler.h"
#include "framework/events/AnimationKeysEventHandler.h"
#include "framework/events/AnimationSoundsEventHandler.h"
#include "framework/events/StateMachineCustomBehaviour.h"
#include "framework/audio/SfxAudioSystem.h"
#include "framework/pools/PoolManager.h"
#include "tests/framework/events/EventsTestSupport.h"

namespace eventstest {
namespace {

using Json = nlohmann::json;
using Lines = std::vector<std::string>;

class AnimationHandlersTest : public EventsTest {
protected:
    // A keys handler on its own object forwarding `key` to the bus as "<name>/<key>".
    AnimationKeysEventHandler* KeysHandler(const std::string& name, const std::string& key = "hit") {
        engine::GameObject* object = Inactive(name);
        auto* handler = object->AddComponent<AnimationKeysEventHandler>();
        // For the name "First" and the key "hit" this maps "hit" to the bus event "First/hit", so
        // the recorded line tells which handler sent it.
        Configure(*handler, {{"_infos", {{{"Key", key}, {"EventKey", name + "/" + key}}}}});
        object->SetActive(true);
        recorder.Listen(name + "/" + key);
        return handler;
    }
};

TEST_F(AnimationHandlersTest, KeysHandlerSendsTheFirstMatchingEntryUnlessLocked) {
    engine::GameObject* door = Inactive("Door");
    auto* handler = door->AddComponent<AnimationKeysEventHandler>();
    Configure(*handler, {{"_infos",
                          {{{"Key", "open"}, {"EventKey", "Door/Open"}},
                           {{"Key", "open"}, {"EventKey", "Door/OpenAgain"}},
                           {{"Key", "shut"}, {"EventKey", "Door/Shut"}}}}});
    auto* animator = door->AddComponent<engine::Animator>();
    door->SetActive(true);
    for (const char* key : {"Door/Open", "Door/OpenAgain", "Door/Shut"}) recorder.Listen(key);

    animator->FireEvent("open");
    animator->FireEvent("unknown");
    // One line for two events: "open" has two entries but only the first is sent, and "unknown"
    // matches none.
    EXPECT_EQ(Take(), (Lines{"Door/Open"}));
    handler->SetIsLocked(true);
    animator->FireEvent("shut");
    EXPECT_TRUE(Take().empty()) << "a locked handler takes the event and does nothing";
    handler->SetIsLocked(false);
    // Calling the handler directly takes the same path as the animator, and the entry works again
    // once the lock is off.
    handler->OnEvent("shut");
    EXPECT_EQ(Take(), (Lines{"Door/Shut"}));

    engine::AnimationEvent attack;
    // Names a function that no component on the door takes, so the animator itself warns. An
    // unknown key, in contrast, does reach the handler and is dropped there.
    attack.FunctionName = "OnAttack";
    animator->FireEvent(attack);
    ExpectLog(engine::LogLevel::Warning, 1, "has no receiver");
}

TEST_F(AnimationHandlersTest, GroupPassesTheKeyToEachHandlerInOrderUnderItsOwnLock) {
    AnimationKeysEventHandler* first = KeysHandler("First");
    AnimationKeysEventHandler* locked = KeysHandler("Locked");
    AnimationKeysEventHandler* last = KeysHandler("Last");
    locked->SetIsLocked(true);
    engine::GameObject* object = Inactive("Group");
    auto* group = object->AddComponent<AnimationGroupEventHandler>();
    // The order differs from the order of creation, so the result shows that the list decides. The
    // null entry must be skipped without ending the round.
    Configure(*group, {{"_handlers", {Handle(last), nullptr, Handle(locked), Handle(first)}}});
    object->SetActive(true);

    group->OnEvent("hit");
    // "Locked" is missing because a handler's own lock holds even when the key comes through an
    // open group.
    EXPECT_EQ(Take(), (Lines{"Last/hit", "First/hit"}));
    // The group still lists the destroyed handler. It has to be passed over like the null entry,
    // and "First" must still get the key.
    engine::Object::DestroyImmediate(last->GetGameObject());
    group->OnEvent("hit");
    EXPECT_EQ(Take(), (Lines{"First/hit"}));
    // The group's lock stops the key before any handler in the list sees it.
    group->SetIsLocked(true);
    group->OnEvent("hit");
    EXPECT_TRUE(Take().empty());
}

TEST_F(AnimationHandlersTest, GroupsThatLeadBackToThemselvesStopWithAnError) {
    AnimationKeysEventHandler* leaf = KeysHandler("Leaf");
    engine::GameObject* object = Inactive("Groups");
    auto* outer = object->AddComponent<AnimationGroupEventHandler>();
    auto* inner = object->AddComponent<AnimationGroupEventHandler>();
    Configure(*outer, {{"_handlers", {Handle(inner)}}});
    // Closes the loop from outer to inner and back to outer. The leaf comes after the looping
    // entry, so it is reached only if the cut ends that one branch and not the whole round.
    Configure(*inner, {{"_handlers", {Handle(outer), Handle(leaf)}}});
    object->SetActive(true);
    outer->OnEvent("hit");
    ExpectErrors(1, "its handlers lead back to it; the event 'hit' is not passed round again");
    EXPECT_EQ(Take(), (Lines{"Leaf/hit"}));
    // The group has to drop its "being passed" state when the first event is done. If that state
    // stayed set, this event would be refused at once and the leaf would get nothing.
    outer->OnEvent("hit");
    ExpectErrors(1, "lead back to it");
    EXPECT_EQ(Take(), (Lines{"Leaf/hit"})) << "the group is usable again after the loop was cut";
}

TEST_F(AnimationHandlersTest, EffectHandlerSpawnsTheFirstMatchingEffect) {
    // Two scene effects, played by copies from their pools.
    const auto sceneEffect = [](const std::string& name) {
        auto* effect = engine::GameObject::Create(name)->AddComponent<engine::ParticleSystem>();
        // Keeps the scene effect from playing by itself, since it serves only as the source for
        // copies.
        effect->SetPlayOnAwake(false);
        return effect;
    };
    engine::ParticleSystem* dust = sceneEffect("Dust");
    engine::ParticleSystem* smoke = sceneEffect("Smoke");
    engine::GameObject* object = Inactive("Feet");
    const auto spawner = [&](engine::ParticleSystem* source) {
        auto* made = object->AddComponent<EffectSpawner>();
        EffectSpawnInfo info;
        info.SourceEffect = source;
        made->SetInfo(info);
        return made;
    };
    EffectSpawner* first = spawner(dust);
    EffectSpawner* second = spawner(smoke);
    auto* handler = object->AddComponent<AnimationEffectEventHandler>();
    // Two entries share the key "step" with different effects, so the pool that exists afterwards
    // tells which entry was used.
    Configure(*handler, {{"_eventInfos",
                          {{{"Key", "step"}, {"Effect", Handle(first)}},
                           {{"Key", "step"}, {"Effect", Handle(second)}},
                           {{"Key", "empty"}, {"Effect", nullptr}}}}});
    object->SetActive(true);
    handler->OnEvent("step");
    handler->OnEvent("other");
    // A spawn goes through the pools, which keep one pool per effect played.
    EXPECT_NE(PoolManager::Instance()->FindPool("Dust"), nullptr);
    // No pool for "Smoke" means the second "step" entry was never spawned.
    EXPECT_EQ(PoolManager::Instance()->FindPool("Smoke"), nullptr);
    // A matching entry without an effect is reported with the object's name and the key, whereas
    // the unmatched "other" above is simply ignored.
    handler->OnEvent("empty");
    ExpectErrors(1, "AnimationEffectEventHandler on 'Feet': the entry 'empty' has no effect to spawn");
}

TEST_F(AnimationHandlersTest, SoundsHandlerPlaysTheFirstMatchingSoundOnTheEffectsChannel) {
    const auto unitWithClip = [&](const std::string& name) {
        auto* unit = runtime.Objects().Create<AudioSystemUnit>();
        // 4410 samples at 44100 per second make a clip of 0.1 seconds.
        unit->Clips = {engine::AudioClip::Create(name, 4410, 1, 44100)};
        return unit;
    };
    AudioSystemUnit* step = unitWithClip("Step");
    AudioSystemUnit* stomp = unitWithClip("Stomp");
    engine::GameObject* object = Inactive("Feet");
    auto* handler = object->AddComponent<AnimationSoundsEventHandler>();
    Configure(*handler, {{"_eventInfos",
                          {{{"Key", "step"}, {"Sound", Handle(step)}},
                           {{"Key", "step"}, {"Sound", Handle(stomp)}},
                           {{"Key", "quiet"}, {"Sound", nullptr}}}}});
    object->SetActive(true);
    handler->OnEvent("step");
    // The channel is made by the first sound; without a settings registry it says so and plays on.
    ExpectErrors(1, "Config not found AudioSystemConfig");
    // This entry matches but has no sound, so it must start no voice.
    handler->OnEvent("quiet");
    const auto& voices = engine::HeadlessAudio::Active()->Voices();
    // One voice after two events: "Step" from the first matching entry, nothing from "Stomp" and
    // nothing from "quiet". The size is asserted first because voices[0] is read next.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip.name, "Step");
}

// The path of the transition popup's cover: a screen animator whose show clip ends with an
// event forwarded to the bus, and state behaviours that report the show state's end.
TEST_F(AnimationHandlersTest, AScreenAnimatorFromContentReportsThroughTheBusAndItsBehaviours) {
    // The clip's event sits at 0.25, exactly at its end, where the exit transition to "Shown" is
    // also due. This checks that an event on the last moment is still fired before the state is
    // left. Both behaviours belong to "Show" alone, so entering "Hidden" or "Shown" reports
    // nothing.
    WriteContent(
        "Assets/Resources/Anim/Cover.asset",
        {{"class", "AnimatorController"},
         {"fields",
          {{"Parameters", {{{"Name", "Show"}, {"Type", "Trigger"}}}},
           {"States",
            {{{"Name", "Hidden"}},
             {{"Name", "Show"},
              {"Clip", {{"Length", 0.25}, {"Events", {{{"Time", 0.25}, {"StringParameter", "Covered"}}}}}},
              {"Behaviours", {{{"class", "StateMachineCustomBehaviour"}}, {{"class", "StateAnimatorListener"}, {"fields", {{"exitKey", "Cover/ShowDone"}}}}}},
              {"Transitions", {{{"To", "Shown"}, {"HasExitTime", true}}}}},
             {{"Name", "Shown"}}}},
           {"AnyStateTransitions", {{{"To", "Show"}, {"Conditions", {{{"Mode", "If"}, {"Parameter", "Show"}}}}}}}}}});
    // Ties the two halves together: the animator refers to the controller written above, and the
    // keys handler beside it turns the clip's "Covered" into the bus event.
    WriteContent("Assets/Resources/Prefabs/Cover.prefab",
                 {{"root",
                   {{"components",
                     {{{"class", "Animator"}, {"fields", {{"controller", GuidRef("Assets/Resources/Anim/Cover.asset")}}}},
                      {{"class", "AnimationKeysEventHandler"},
                       {"fields", {{"_infos", {{{"Key", "Covered"}, {"EventKey", AnimationEventKeys::CommonTransitionAnimationShowed}}}}}}}}}}}});
    // Comes after both files are written and before the load, so the prefab and the controller it
    // refers to can be found.
    InstallContent();
    auto* prefab = runtime.Service<engine::ResourceStore>().Load<engine::GameObject>("Prefabs/Cover");
    ASSERT_NE(prefab, nullptr);
    auto* animator = engine::Instantiate(*prefab)->GetComponent<engine::Animator>();
    recorder.Listen(AnimationEventKeys::CommonTransitionAnimationShowed);
    recorder.Listen("Cover/ShowDone");
    // Taken from the instantiated copy, as that is the animator that runs. The show state has two
    // behaviours, but only one is of this type.
    const auto custom = animator->GetBehaviours<StateMachineCustomBehaviour>();
    ASSERT_EQ(custom.size(), 1u);
    custom[0]->OnStateEnterEvent.Add([this](const engine::AnimatorStateInfo& info) {
        journal.push_back(info.IsName("Show") ? "enter Show" : "enter other");
    });
    custom[0]->OnStateExitEvent.Add([this] { journal.push_back("exit Show"); });

    // Lets the animator run a frame in its starting state before the trigger is set.
    Frame();
    animator->SetTrigger("Show");
    // 4 frames of 0.125 seconds make 0.5 seconds, twice the clip's length, which leaves time to
    // enter "Show", play it to its end and move on to "Shown".
    Frames(4, 0.125);
    // The bus event comes from the clip and so precedes the exit. The two exit reports follow the
    // order in which the behaviours are listed in the state.
    EXPECT_EQ(Take(), (Lines{"enter Show", "CommonTransitionAnimationShowed", "exit Show", "Cover/ShowDone"}));
}

}  // namespace
}  // namespace eventstest
