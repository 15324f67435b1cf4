/*
 * Takes whole fighters through start, damage, death, faulty templates and teleport, and checks
 * that state, physics, animation and visibility change together. MakeFighter builds a fighter and
 * Play starts it, so whatever must see or influence the start, such as a handler or a configured
 * field, goes between the two. Time moves only in frames of 0.02 s, and the frame counts are
 * chosen to fall just before or after a duration ends. Hits come from the fixture's shared weapon,
 * whose damage a test sets as needed.
 */
#include <string>
#include <vector>

#include "framework/timescale/TimeManager.h"
#include "tests/game/fighters/FighterFixture.h"

namespace {

using engine::Vector3;

class CharacterTest : public FighterFixture {
protected:
    // Empties the list and then records each later state change. The changes go to the states
    // member, not to the returned copy, so tests read the member. A further call for the same
    // fighter would add a second handler and record its changes twice.
    std::vector<CharacterState> RecordStates(Fighter& fighter) {
        states.clear();
        fighter.character->OnStateChanged.Add([this](CharacterState state) { states.push_back(state); });
        return states;
    }
    std::vector<CharacterState> states;
};

TEST_F(CharacterTest, InitialisationStartsIdleStaticAndInitialisesTheBotPartsInOrder) {
    Fighter fighter = MakeFighter("Enemy");
    // Subscribed before Play, since the first change to Idle happens during the start and would
    // otherwise be missed.
    RecordStates(fighter);
    Play(fighter);
    EXPECT_TRUE(fighter.character->IsInPlay());
    EXPECT_EQ(states, std::vector<CharacterState>{CharacterState::Idle});
    EXPECT_FLOAT_EQ(fighter.health->CurrentHealth(), 100);
    EXPECT_EQ(fighter.main->Rigidbody()->GetConstraints(), Character::StaticConstraints);
    EXPECT_FALSE(fighter.ragdoll->IsRagdoll());
    EXPECT_TRUE(fighter.animator->Animator()->GetEnabled());
    // While the animator leads, the limbs are kinematic with their colliders off, and only the
    // main body takes part in the simulation.
    EXPECT_TRUE(fighter.Part("ShinR").Rigidbody()->IsKinematic());
    EXPECT_FALSE(fighter.Part("ShinR").Collider()->GetEnabled());
    EXPECT_FALSE(fighter.main->Rigidbody()->IsKinematic());
    engine::GameObject* root = fighter.character->GetGameObject();
    std::vector<int> initialised, disposed;
    for (BotPartStandIn* part : root->GetComponents<BotPartStandIn>()) initialised.push_back(part->InitializedAt);
    // Movement, transitions, targeting, patrol.
    EXPECT_EQ(initialised, (std::vector<int>{1, 2, 3, 4}));
    fighter.character->Dispose();
    for (BotPartStandIn* part : root->GetComponents<BotPartStandIn>()) disposed.push_back(part->DisposedAt);
    EXPECT_EQ(disposed, (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(root->GetComponent<CharacterComboSkinController>()->DisposeCount, 1);
    EXPECT_FALSE(fighter.animator->HasSpeedParameter());
    fighter.character->SwitchConstraints(true);
    EXPECT_EQ(fighter.main->Rigidbody()->GetConstraints(), Character::MovingConstraints);
}

// Bots keep their own pace in the player's slow motion: the animator's speed follows the speed
// curve of the global time scale (here the default, linear from 0 to 1).
TEST_F(CharacterTest, AnEnemyAnimatorFollowsTheSpeedCurveOfTheTimeScale) {
    Fighter fighter = MakeFighter("Enemy");
    auto* block = fighter.main->GetGameObject()->AddComponent<engine::BoxCollider>();
    // Has to be set before Play, because the start is what switches this collider off, as the next
    // check shows.
    testsupport::ConfigureFields(*fighter.character, {{"_blockWeaponCollider", testsupport::Handle(block)}});
    Play(fighter);
    EXPECT_FALSE(block->GetEnabled());
    fighter.character->SwitchBlockWeaponCollider(true);
    EXPECT_TRUE(block->GetEnabled());
    TimeManager::Instance().SetTimeScale(0.25f);
    // The animator picks up the new time scale during a frame; on the linear curve 0.25 gives a
    // speed of 0.25.
    Frame();
    EXPECT_FLOAT_EQ(fighter.animator->Animator()->Speed(), 0.25f);
}

TEST_F(CharacterTest, StateWritesFollowTheDamageRules) {
    // A duration of 0.5 s is 25 frames, which the frame counts below are built around.
    Fighter fighter = MakeFighter("Enemy", {}, {.damagedDuration = 0.5f});
    Play(fighter);
    RecordStates(fighter);
    fighter.character->SetCharacterState(CharacterState::Idle);
    EXPECT_TRUE(states.empty()) << "the same state again raises nothing";

    weapon->Info.Damage = 30;
    weapon->Hit(*fighter.main->GetGameObject(), {0, 1, 0}, {1, 0, 0});
    EXPECT_EQ(fighter.character->GetCharacterState(), CharacterState::Damaged);
    EXPECT_TRUE(fighter.visibility->IsShining());
    // The write is dropped, not kept for later: Targeting is missing at this point in the recorded
    // list at the end.
    fighter.character->SetCharacterState(CharacterState::Targeting);
    EXPECT_EQ(fighter.character->GetCharacterState(), CharacterState::Damaged) << "refused while the damage runs";
    Frames(10);  // 0.2 s: a hit meanwhile neither extends the time nor costs health
    weapon->Hit(*fighter.main->GetGameObject(), {0, 1, 0}, {1, 0, 0});
    EXPECT_FLOAT_EQ(fighter.health->CurrentHealth(), 70);
    // 10 + 14 = 24 frames are 0.48 s, still within the damage; three more make 0.54 s. Had the
    // second hit restarted the time at 0.2 s, the fighter would stay Damaged until 0.7 s.
    Frames(14);
    EXPECT_EQ(fighter.character->GetCharacterState(), CharacterState::Damaged);
    Frames(3);
    EXPECT_EQ(fighter.character->GetCharacterState(), CharacterState::Falling);
    EXPECT_FALSE(fighter.visibility->IsShining());

    // Ended early, as the player's next touch does.
    weapon->Hit(*fighter.main->GetGameObject(), {0, 1, 0}, {1, 0, 0});
    // Ends the damage at once and goes through Falling, after which the Targeting write is
    // accepted. The fighter is still alive, as two counted hits of 30 leave 40 of its 100 health.
    fighter.character->FinishDamage();
    fighter.character->SetCharacterState(CharacterState::Targeting);
    EXPECT_EQ(states, (std::vector<CharacterState>{CharacterState::Damaged, CharacterState::Falling, CharacterState::Damaged,
                                                   CharacterState::Falling, CharacterState::Targeting}));
    EXPECT_FALSE(fighter.character->CanDamage() && fighter.character->IsDamaged());
}

// The level disposes the fighter inside OnKilled, which drops the pending end of Damaged; the
// fighter still ends Killed with the corpse's physics.
TEST_F(CharacterTest, AFighterKilledWhileDamagedBecomesKilled) {
    Fighter fighter = MakeFighter("Enemy");
    Play(fighter);
    weapon->Hit(*fighter.main->GetGameObject(), {0, 1, 0}, {1, 0, 0});
    ASSERT_EQ(fighter.character->GetCharacterState(), CharacterState::Damaged);
    // Recording starts after Damaged has been reached, so the list must hold Killed alone, with no
    // Falling in between.
    RecordStates(fighter);
    fighter.health->ForceKill();
    EXPECT_EQ(states, std::vector<CharacterState>{CharacterState::Killed});
    EXPECT_TRUE(fighter.ragdoll->IsRagdoll());
    EXPECT_FALSE(fighter.animator->Animator()->GetEnabled());
    EXPECT_FALSE(fighter.visibility->IsShining());
    // 1.2 s give a leftover end of Damaged the chance to run; it must not replace Killed.
    Frames(60);
    EXPECT_EQ(fighter.character->GetCharacterState(), CharacterState::Killed);
}

TEST_F(CharacterTest, AStartHealthOfZeroIsReportedAndOneIsUsed) {
    Fighter fighter = MakeFighter("Enemy_Zero", {}, {.startHealth = 0});
    int kills = 0;
    Play(fighter);
    ExpectErrors(1, "CharacterHealthComponent 'Enemy_Zero': start health 0");
    // Attached after Play, so a kill during the start would go uncounted; the check for Idle below
    // rules that out.
    fighter.character->OnKilled.Add([&](Character&) { ++kills; });
    EXPECT_EQ(fighter.character->GetCharacterState(), CharacterState::Idle);
    EXPECT_FLOAT_EQ(fighter.health->CurrentHealth(), 1);
    // One point of damage is enough to kill only if the health really is 1, not the default 100.
    weapon->Info.Damage = 1;
    EXPECT_EQ(weapon->Hit(*fighter.main->GetGameObject(), {0, 1, 0}, {1, 0, 0}), 1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(fighter.character->GetCharacterState(), CharacterState::Killed);
}

TEST_F(CharacterTest, ATemplateWithoutARequiredPartStaysOutOfPlayWithOneErrorLine) {
    // Pairs the part left out of the template with the error it must cause. The fighter's name is
    // built from omit, so the expected text also shows which fighter was reported.
    struct Case {
        const char* omit;
        const char* message;
    };
    const Case cases[] = {
        {"hips", "Character 'Enemy_hips': the ragdoll's hips part (_hipsEntitiy) is missing; the fighter stays out of play"},
        {"implementation", "Character 'Enemy_implementation': the implementation (_characterImplementation) is missing"},
        {"jointBody", "Character 'Enemy_jointBody': the joint of the body part 'HandR' has no connected body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.omit);
        Fighter fighter = MakeFighter(std::string("Enemy_") + c.omit, {}, {.omit = c.omit});
        int kills = 0;
        // Attached before Play, so that a kill raised while the start fails would be counted as
        // well.
        fighter.character->OnKilled.Add([&](Character&) { ++kills; });
        Play(fighter);
        ExpectErrors(1, c.message);
        EXPECT_FALSE(fighter.character->IsInPlay());
        EXPECT_FALSE(fighter.character->GetGameObject()->ActiveSelf());
        EXPECT_EQ(fighter.character->GetCharacterState(), CharacterState::None);
        // Far more than the usual 100 health: a fighter in play would die, but this one is not hit
        // at all and Hit returns 0.
        weapon->Info.Damage = 500;
        EXPECT_EQ(weapon->Hit(*fighter.main->GetGameObject(), {0, 1, 0}, {1, 0, 0}), 0);
        // Disposing must also work for a fighter that never came into play, and neither it nor the
        // following frames may report a kill.
        fighter.character->Dispose();
        Frames(3);
        EXPECT_EQ(kills, 0);
    }
}

// A teleport hides the fighter for its real-time duration and shows it with its attach point
// (the right hand) on the destination; a second one cancels the first one's end.
TEST_F(CharacterTest, ATeleportLandsTheAttachPointOnTheLastDestination) {
    Fighter fighter = MakeFighter("Enemy", {1, 0, 0});
    Play(fighter);
    int shown = 0;
    // The callbacks add different amounts, so the sum tells them apart: 10 means that only the
    // second one ran, and ran once; 11 would mean both.
    fighter.character->TeleportCharacter({-3, 2, 0}, [&] { ++shown; });
    EXPECT_FALSE(fighter.visibility->IsVisible());
    EXPECT_FALSE(fighter.Part("Head").Collider()->GetEnabled());
    Frames(5);
    const Vector3 destination{4, 1.5f, 0};
    fighter.character->TeleportCharacter(destination, [&] { shown += 10; });
    // Fifteen frames after the first teleport and ten after the second, nothing has been shown
    // yet. The next eight bring the second to 0.36 s, by which time it must have ended.
    Frames(10);
    EXPECT_EQ(shown, 0);
    Frames(8);
    EXPECT_EQ(shown, 10);
    EXPECT_TRUE(fighter.visibility->IsVisible());
    // The hand is measured, not the root: the fighter has to be shifted so that this part meets
    // the destination, wherever the rest of the body ends up.
    const Vector3 hand = fighter.Part("HandR").Rigidbody()->GetPosition();
    EXPECT_NEAR(hand.x, destination.x, 1e-3f);
    EXPECT_NEAR(hand.y, destination.y, 1e-3f);
    // The main part stays under the hips.
    EXPECT_NEAR(PositionOf(*fighter.main).x, PositionOf(fighter.Part("Hips")).x, 1e-3f);
}

}  // namespace
