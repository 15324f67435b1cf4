/*
 * Sends hits from test weapons at fighters built by the fixture and checks what reaches the health
 * component, the ragdoll, the slicer, the damage number and the sound voices. Most tests take one
 * path: MakeFighter builds, extra fields are configured where needed, Play starts the fighter, and
 * Hit passes a damage record to the weapon's routine, which answers 1 for a delivered hit and 0
 * for a refused one. A delivered hit can still cost no health, so answer and health are checked
 * apart. Listeners on a fighter are added after Play, so they log what the hit causes and not what
 * starting the fighter causes.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/HeadlessAudio.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/standins/CharacterLocalSlicer.h"
#include "game/standins/DamageInfoUiElement.h"
#include "game/standins/SlicerBlade.h"
#include "tests/game/fighters/FighterFixture.h"

// The class is declared at global scope in the fixture header, so its registration stands outside
// the unnamed namespace below, and in a source file so that including the header does not repeat
// it.
ENGINE_REGISTER(TestWeapon);

namespace {

using engine::Vector3;

class DamageTest : public FighterFixture {};

// Compares axis by axis, so a failure names the axis that is off. The tolerance leaves room for
// float rounding, as directions come from dividing a velocity by its length.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Where a hit lands decides the piece that takes the push and whether it is a head shot; the
// hit's velocity gives direction and force, the weapon's multiplier scales the push.
TEST_F(DamageTest, AHitRecordsThePieceTheForceTheDirectionAndTheHeadShot) {
    struct Case {
        const char* name;
        const char* target;  // "Main" or a limb
        Vector3 point;
        Vector3 velocity;
        float damage;
        const char* piece;
        bool headShot;
        float health;
    };
    // Hits on "Main" are given to the nearest limb: the point (0.05, 1.7, 0) is about 0.07 from
    // the head at height 1.65 and 0.4 from the spine. The point (0, 0.7, 0) is 0.1 from both
    // thighs, and ThighL wins because it comes first in the fixture's limb table. A limb that is
    // hit directly keeps the hit however far off the point is, hence the (5, 5, 5). The last row
    // shows that health is not clamped at zero: 100 - 150 = -50.
    const Case cases[] = {
        {"main part near the head", "Main", {0.05f, 1.7f, 0}, {3, 0, 4}, 30, "Head", true, 70},
        {"main part near the left shin", "Main", {-0.1f, 0.25f, 0}, {0, 0, -2}, 30, "ShinL", false, 70},
        {"main part between the thighs picks the first", "Main", {0, 0.7f, 0}, {1, 0, 0}, 30, "ThighL", false, 70},
        {"a limb is its own piece", "HandR", {5, 5, 5}, {0, -6, 0}, 10, "HandR", false, 90},
        {"head limb itself", "Head", {0, 1.65f, 0}, {0, 0, 1}, 25, "Head", true, 75},
        {"a lethal hit", "Spine", {0, 1.3f, 0}, {2, 0, 0}, 150, "Spine", false, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fighter fighter = MakeFighter(std::string("Enemy_") + c.name);
        Play(fighter);
        // Set anew for each case because the weapon and its record are shared by all rounds of the
        // loop.
        weapon->Info.Damage = c.damage;
        // Main is a field of its own and not in the map of parts, so Part("Main") would throw. The
        // std::string makes this a comparison of text rather than of pointers.
        engine::GameObject& target = std::string(c.target) == "Main" ? *fighter.main->GetGameObject() : *fighter.Part(c.target).GetGameObject();
        EXPECT_EQ(weapon->Hit(target, c.point, c.velocity), 1);
        const DamageInfo& record = fighter.health->LastDamageInfo();
        EXPECT_EQ(record.DamagedRigidbody.Get(), fighter.Part(c.piece).Rigidbody());
        // For the velocity (3, 0, 4) the speed is 5, so the record holds the direction (0.6, 0,
        // 0.8) and the force 5.
        const float speed = c.velocity.Magnitude();
        ExpectNear(record.Direction, c.velocity / speed);
        EXPECT_FLOAT_EQ(record.Force, speed);
        // The record keeps the plain speed, while the health component keeps the scaled push: the
        // fixture's multiplier is 2, so (3, 0, 4) becomes (6, 0, 8).
        ExpectNear(fighter.health->LastForce, c.velocity * 2.0f);
        EXPECT_EQ(fighter.health->IsHeadShot, c.headShot);
        EXPECT_FLOAT_EQ(fighter.health->CurrentHealth(), c.health);
        EXPECT_EQ(record.Owner.Get(), nullptr);  // a weapon without an owner fighter
        // The damaged point is the position of the main part, not the contact point that was
        // passed to Hit.
        ExpectNear(fighter.health->DamagedPoint, PositionOf(*fighter.main));
        // The next fighter is built at the same spot, so this one has to go at once or the two
        // would stand inside each other.
        engine::Object::DestroyImmediate(fighter.character->GetGameObject());
    }
}

TEST_F(DamageTest, RefusedHitsChangeNothingAndASilentHitKeepsTheHeadShot) {
    Fighter fighter = MakeFighter("Enemy");
    Play(fighter);
    engine::GameObject& head = *fighter.Part("Head").GetGameObject();
    // Uses the fixture's damage of 40, which leaves 100 - 40 = 60 health, sets the head-shot flag
    // and puts the fighter into Damaged. The steps below build on all three.
    ASSERT_EQ(weapon->Hit(head, {}, {0, 0, 1}), 1);
    ASSERT_TRUE(fighter.health->IsHeadShot);

    engine::GameObject* plain = engine::GameObject::Create("Crate");
    EXPECT_EQ(weapon->Hit(*plain, {}, {1, 0, 0}), 0) << "no receiver";
    // The exclusion stays with this weapon, which is why the rest of the test needs a second one.
    weapon->Exclude(enemyId);
    EXPECT_EQ(weapon->Hit(head, {}, {1, 0, 0}), 0) << "excluded id";
    // Still the 60 left by the first hit, so neither refusal took health.
    EXPECT_FLOAT_EQ(fighter.health->CurrentHealth(), 60);

    // A Damaged fighter: the routine still delivers (answers 1), the body ignores the hit.
    TestWeapon* other = weaponObject->AddComponent<TestWeapon>();
    other->Info.Damage = 10;
    ASSERT_EQ(fighter.character->GetCharacterState(), CharacterState::Damaged);
    EXPECT_EQ(other->Hit(head, {}, {1, 0, 0}), 1);
    EXPECT_FLOAT_EQ(fighter.health->CurrentHealth(), 60);

    // Leaves Damaged first. In that state a hit is delivered and answers 1, so the refusal by
    // immortality, which answers 0, could not be told apart from it with certainty, and the bare
    // hit below would take no health.
    fighter.character->FinishDamage();
    fighter.character->IsImmortally = true;
    EXPECT_EQ(other->Hit(head, {}, {1, 0, 0}), 0) << "immortal";
    fighter.character->IsImmortally = false;

    // A hit without a body piece (as ForceKill deals) leaves the head-shot flag and pushes nothing.
    DamageInfo bare;
    // The record names no rigidbody. Health falls from 60 to 55, and the flag that is still true
    // comes from the hits on the head before it.
    bare.Damage = 5;
    EXPECT_TRUE(fighter.health->TryDamage(bare));
    EXPECT_TRUE(fighter.health->IsHeadShot);
    EXPECT_FLOAT_EQ(fighter.health->CurrentHealth(), 55);
}

TEST_F(DamageTest, HealthWritesRaiseTheirEventsInOrder) {
    struct Case {
        float from, to;
        std::vector<std::string> events;
    };
    // Writing the same value still reports a change, and a rise reports nothing more. A fall that
    // stays above zero adds "damaged"; reaching zero or less adds "killed" in its place, so the
    // two do not come together.
    const Case cases[] = {
        {50, 50, {"changed 50"}},
        {50, 80, {"changed 80"}},
        {50, 20, {"changed 20", "damaged"}},
        {50, 0, {"changed 0", "killed"}},
        {50, -5, {"changed -5", "killed"}},
    };
    // The component stands alone here, with no character set, so the events come from the health
    // write itself and not from a fighter's reaction.
    engine::GameObject* object = engine::GameObject::Create("Health");
    auto* health = object->AddComponent<CharacterHealthComponent>();
    std::vector<std::string> events;
    health->OnHealthChanged.Add([&](float value) { events.push_back("changed " + std::to_string(static_cast<int>(value))); });
    health->OnDamaged.Add([&] { events.push_back("damaged"); });
    health->OnKilled.Add([&] { events.push_back("killed"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Setting the start value raises events too, so the log is cleared after it. In the last
        // round this lifts health from 0 back to 50, and the next fall must report "killed" again:
        // the event is not limited to one death per component.
        health->SetCurrentHealth(c.from);
        events.clear();
        health->SetCurrentHealth(c.to);
        EXPECT_EQ(events, c.events);
    }
}

// A lethal hit: health events and the death reaction (the level disposes the fighter) come
// before the damage number, the push of the hit piece and the haptic; the slicer gets the
// hit's direction and force and a blade asks for a cut of the hit piece.
TEST_F(DamageTest, ALethalHitRunsTheDeathBeforeThePushAndAsksTheBladeToCut) {
    Fighter fighter = MakeFighter("Enemy");
    auto* slicer = fighter.character->GetGameObject()->AddComponent<CharacterLocalSlicer>();
    // The slicer is linked before Play, so the fighter starts with it in place.
    testsupport::ConfigureFields(*fighter.health, {{"_localSlicer", testsupport::Handle(slicer)}});
    Play(fighter);
    std::vector<std::string> order;
    fighter.health->OnHealthChanged.Add([&](float) { order.push_back("health changed"); });
    fighter.character->OnKilled.Add([&](Character&) {
        order.push_back("fighter killed");
        // Play added the handler that disposes the fighter before this one was added, so by now
        // the ragdoll is already switched off. The push must still reach it later, as the checks
        // after the hit show.
        EXPECT_FALSE(fighter.ragdoll->GetEnabled()) << "disposed by the level first";
        EXPECT_EQ(fighter.ragdoll->CurrentPushInfo().DamagedRigidbody.Get(), nullptr) << "no push yet";
    });
    fighter.character->OnStateChanged.Add([&](CharacterState state) { order.push_back("state " + std::to_string(static_cast<int>(state))); });
    weapon->Info.Damage = 500;
    // The blade goes into the weapon's damage record, which carries it along with the hit to the
    // receiver.
    weapon->Info.Slicer = weaponObject->AddComponent<SlicerBlade>();
    // The point is about 0.11 from the spine at (0, 1.3, 0) and about 0.21 from ArmR, so the spine
    // is the hit piece in the checks below.
    ASSERT_EQ(weapon->Hit(*fighter.main->GetGameObject(), {0.1f, 1.35f, 0}, {4, 0, 0}), 1);
    // The log is compared whole, so an event that is missing, doubled or out of order fails the
    // test. The 5 is the number of the Killed state.
    EXPECT_EQ(order, (std::vector<std::string>{"health changed", "fighter killed", "state 5"}));
    EXPECT_EQ(fighter.ragdoll->CurrentPushInfo().DamagedRigidbody.Get(), fighter.Part("Spine").Rigidbody());
    // Speed 4 times the multiplier 2 gives 8. The slicer gets the same 8 as its force, with the
    // direction kept apart at length one.
    ExpectNear(fighter.ragdoll->CurrentPushInfo().Force, {8, 0, 0});
    ExpectNear(slicer->SliceDirection, {1, 0, 0});
    EXPECT_FLOAT_EQ(slicer->SliceForce, 8);
    ASSERT_EQ(SliceRequests::All().size(), 1u);
    EXPECT_EQ(SliceRequests::All()[0].Target.Get(), fighter.Part("Spine").GetGameObject());
}

// Without a level the number goes to the top of the scene, at the hit piece, in the colour of
// the fighter's skin.
TEST_F(DamageTest, AHitShowsItsDamageNumberAtTheHitPieceInTheSkinColour) {
    Fighter fighter = MakeFighter("Enemy");
    // Made as a template, so that the search below finds the copy shown for the hit and not this
    // original.
    engine::GameObject* number = engine::GameObject::CreateTemplate("DamageNumber");
    auto* element = number->AddComponent<DamageInfoUiElement>();
    testsupport::ConfigureFields(*fighter.health, {{"_damageInfoUiPrefab", testsupport::Handle(element)}});
    testsupport::ConfigureFields(*fighter.character, {{"_canShowCharacterDamage", true}});
    testsupport::ConfigureFields(*fighter.character->ComboSkinController(), {{"_characterColor", {{"r", 1}, {"g", 0.5}, {"b", 0}, {"a", 1}}}});
    Play(fighter);
    weapon->Info.Damage = 15;
    // The point is exactly where HandR stands, so the hit on the main part is passed to that hand.
    ASSERT_EQ(weapon->Hit(*fighter.main->GetGameObject(), {0.6f, 1.4f, 0}, {1, 0, 0}), 1);
    std::vector<DamageInfoUiElement*> shown;
    // Both scenes are searched from their roots, and the count of one below then covers both: a
    // second copy in either of them would fail the test.
    for (const engine::Scene* scene : {runtime.Scenes().GetActiveScene(), runtime.Scenes().DontDestroyOnLoadScene()})
        for (engine::GameObject* root : scene->RootObjects())
            for (DamageInfoUiElement* copy : root->GetComponentsInChildren<DamageInfoUiElement>()) shown.push_back(copy);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0]->Value, 15);
    EXPECT_EQ(shown[0]->TextColor, engine::Color(1, 0.5f, 0, 1));
    const Vector3 at = shown[0]->GetTransform().GetPosition();
    // The number takes x and y from the hand; its depth is checked against plain 0.
    ExpectNear(at, {PositionOf(fighter.Part("HandR")).x, PositionOf(fighter.Part("HandR")).y, 0});
}

// Every feedback entry of the weapon for the receiver's id plays, also when the receiver is
// Damaged and takes no health.
TEST_F(DamageTest, EachMatchingFeedbackEntryOfTheWeaponPlaysItsSound) {
    const auto unit = [&](const std::string& name) {
        auto* sound = runtime.Objects().Create<AudioSystemUnit>();
        sound->Clips = {engine::AudioClip::Create(name, 4410, 1, 44100)};
        return sound;
    };
    LevelEntityId* otherId = runtime.Objects().Create<LevelEntityId>();
    // The first entry names the fighter's id, the second a foreign id and the third both. A hit on
    // the fighter must therefore play Slash and Thud in list order and leave Clang silent.
    testsupport::ConfigureFields(*weapon, {{"_damages",
                                            {{{"Ids", {testsupport::Handle(enemyId)}}, {"Audio", testsupport::Handle(unit("Slash"))}},
                                             {{"Ids", {testsupport::Handle(otherId)}}, {"Audio", testsupport::Handle(unit("Clang"))}},
                                             {{"Ids", {testsupport::Handle(otherId), testsupport::Handle(enemyId)}},
                                              {"Audio", testsupport::Handle(unit("Thud"))}}}}});
    Fighter fighter = MakeFighter("Enemy");
    Play(fighter);
    weapon->Info.Damage = 10;
    ASSERT_EQ(weapon->Hit(*fighter.main->GetGameObject(), {0, 1, 0}, {1, 0, 0}), 1);
    ExpectErrors(1, "Config not found AudioSystemConfig");  // no settings registry in this test
    ASSERT_EQ(fighter.character->GetCharacterState(), CharacterState::Damaged);
    ASSERT_EQ(weapon->Hit(*fighter.main->GetGameObject(), {0, 1, 0}, {1, 0, 0}), 1);
    // Two hits of 10 were delivered, but the second met a Damaged fighter, so health is 100 - 10 =
    // 90 and not 80.
    EXPECT_FLOAT_EQ(fighter.health->CurrentHealth(), 90);
    std::vector<std::string> played;
    for (const auto& voice : engine::HeadlessAudio::Active()->Voices()) played.push_back(voice.clip.name);
    // Slash and Thud appear twice, once per delivered hit, although the second hit took no health.
    EXPECT_EQ(played, (std::vector<std::string>{"Slash", "Thud", "Slash", "Thud"}));
}

// Contacts that arrive in the same physics step: the first decides, later ones find the
// fighter Damaged or dead and change nothing.
TEST_F(DamageTest, TwoHitsInOnePhysicsStepKillAtMostOnce) {
    struct Case {
        float first, second;
        int kills;
        float health;
        CharacterState state;
    };
    // In the last row the weak hit comes first and shields the fighter from the strong one: 100 -
    // 10 = 90, Damaged, no kill. In the other two the first hit leaves -50 and the second must
    // neither lower that nor raise a second kill.
    const Case cases[] = {
        {150, 150, 1, -50, CharacterState::Killed},
        {150, 10, 1, -50, CharacterState::Killed},
        {10, 150, 0, 90, CharacterState::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        Fighter fighter = MakeFighter("Enemy");
        Play(fighter);
        int kills = 0;
        fighter.character->OnKilled.Add([&](Character&) { ++kills; });
        // Two thrown blades whose contacts begin in the same step.
        std::vector<engine::GameObject*> blades;
        engine::PhysicsWorld& world = engine::CurrentPhysicsWorld();
        for (const float damage : {c.first, c.second}) {
            engine::GameObject* object = engine::GameObject::Create("Blade");
            auto* collider = object->AddComponent<engine::SphereCollider>();
            object->AddComponent<TestWeapon>()->Info.Damage = damage;
            blades.push_back(object);
            engine::ContactPoint contact;
            contact.point = {0, 1.3f, 0};
            // No frame runs between the two contacts, so the fighter gets no time to leave
            // Damaged. The weapon reverses the relative velocity, so (-5, 0, 0) becomes a hit that
            // moves at (5, 0, 0).
            world.InjectCollisionEnter(*collider, *fighter.main->Collider(), {contact}, {-5, 0, 0});
        }
        EXPECT_EQ(kills, c.kills);
        EXPECT_FLOAT_EQ(fighter.health->CurrentHealth(), c.health);
        EXPECT_EQ(fighter.character->GetCharacterState(), c.state);
        engine::Object::DestroyImmediate(fighter.character->GetGameObject());
        // One entry means the first blade handled one contact and its hit was delivered. The list
        // lives on the blade, so it can be read after the fighter is gone, but the blades must
        // outlive this line.
        EXPECT_EQ(blades[0]->GetComponent<TestWeapon>()->Results, std::vector<int>{1});
        for (engine::GameObject* blade : blades) engine::Object::DestroyImmediate(blade);
    }
}

// Any death listener may destroy the whole fighter; the rest of the hit, the death reaction
// and the pending routines then find nothing and touch nothing (the sanitizer build checks).
TEST_F(DamageTest, AFighterDestroyedInsideItsOwnDeathCallbacksLeavesNothingDangling) {
    // The four places follow the hit inwards, from the health component's events to the
    // character's own, so each round cuts the chain at a different point.
    const char* where[] = {"health changed", "health killed", "fighter killed", "state changed"};
    for (const char* place : where) {
        SCOPED_TRACE(place);
        Fighter fighter = MakeFighter("Enemy");
        Play(fighter);
        engine::GameObject* root = fighter.character->GetGameObject();
        // Copies the root pointer, as the listeners that copy this lambda must not depend on the
        // fields of a fighter that is being destroyed.
        auto destroy = [root] { engine::Object::DestroyImmediate(root); };
        const std::string at = place;
        // The check for zero or less keeps this to the lethal change; here the value is 100 - 500
        // = -400.
        if (at == "health changed") fighter.health->OnHealthChanged.Add([=](float value) { if (value <= 0) destroy(); });
        if (at == "health killed") fighter.health->OnKilled.Add(destroy);
        if (at == "fighter killed") fighter.character->OnKilled.Add([=](Character&) { destroy(); });
        if (at == "state changed") fighter.character->OnStateChanged.Add([=](CharacterState state) { if (state == CharacterState::Killed) destroy(); });
        // Taken before the hit because the raw pointers in `fighter` dangle once the root is
        // destroyed. This reference compares equal to null instead, so it is what the test may
        // still use.
        const engine::Ref<engine::GameObject> handle(root);
        weapon->Info.Damage = 500;
        EXPECT_EQ(weapon->Hit(*fighter.main->GetGameObject(), {0, 1, 0}, {3, 0, 0}), 1);
        EXPECT_EQ(handle, nullptr);
        // Gives routines that were started before the destruction the frames in which they would
        // next run.
        Frames(10);
    }
}

}  // namespace
