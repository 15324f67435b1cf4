// The shipped fighter templates (written by tools/fightergen) on real Bullet: each plays, holds
// the template hierarchy the ragdoll relies on (hips directly under the main part), and falls
// as a ragdoll when killed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/fighters/Character.h"
#include "tests/support/LogCheck.h"

namespace {

TEST(ShippedFighters, EachPlaysIdleAndFallsAsARagdollWhenKilled) {
    LogCheck logCheck;
    // Time moves only through Advance, so the fall takes the same steps however fast the machine
    // is.
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime(engine::RuntimeOptions{.clock = clock, .contentDir = GAME_CONTENT_DIR});
    runtime.GetLog().AddSink(logCheck.Capture());
    engine::AssetDatabase& database = runtime.Service<engine::AssetDatabase>();
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    // The box is 1 high and centred at -0.5, which puts its top at y = 0.
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    int fighters = 0;
    for (const engine::ContentEntry& entry : database.Index().Entries()) {
        // Searching backwards from position 0 can match only at the start of the path, so this is
        // a prefix test.
        if (entry.projectPath.rfind("Assets/Prefabs/Fighters/", 0) != 0) continue;
        SCOPED_TRACE(entry.projectPath);
        ++fighters;
        // The cast gives null both when nothing was loaded and when the asset is not a game
        // object, so one check covers both.
        const auto* source = dynamic_cast<const engine::GameObject*>(database.LoadGuid(entry.guid));
        ASSERT_NE(source, nullptr);
        engine::GameObject* copy = engine::Instantiate(*source);
        Character* character = copy->GetComponent<Character>();
        ASSERT_NE(character, nullptr);
        character->Initialize();
        // There is no level here to dispose a dead fighter, so the listener does it.
        character->OnKilled.Add([](Character& dead) { dead.Dispose(); });
        ASSERT_TRUE(character->IsInPlay());
        EXPECT_EQ(character->GetCharacterState(), CharacterState::Idle);
        CharacterRagdollController& ragdoll = *character->GetCharacterRagdollController();
        CollisionEntity& hips = *ragdoll.HipsEntitiy();
        EXPECT_EQ(hips.GetTransform().GetParent(), &ragdoll.MainEntity()->GetTransform());
        EXPECT_EQ(ragdoll.RagdollEntities().size(), 11u);
        for (const auto& part : ragdoll.RagdollEntities()) EXPECT_TRUE(part->Rigidbody()->IsKinematic()) << part->GetGameObject()->GetName();
        EXPECT_GT(character->HealthComponent()->CurrentHealth(), 0);
        EXPECT_EQ(character->Hands().size(), 2u);

        // Read before the kill, since the fall is judged against this fighter's own standing
        // height.
        const float standing = character->HealthComponent()->Head()->GetTransform().GetPosition().y;
        character->HealthComponent()->ForceKill();
        EXPECT_TRUE(ragdoll.IsRagdoll());
        // 120 steps of 0.02 are 2.4 seconds for the body to come down.
        for (int i = 0; i < 120; ++i) {
            clock->Advance(0.02);
            runtime.RunFrame();
        }
        EXPECT_LT(character->HealthComponent()->Head()->GetTransform().GetPosition().y, standing * 0.5f);
        // The body is removed at once, so the next fighter does not fall onto it.
        engine::Object::DestroyImmediate(copy);
    }
    // Without a lower bound the test would pass if the prefix matched nothing.
    EXPECT_GE(fighters, 3);
    // No game manager here: the effects channel, made by the first kill sound, misses its settings.
    logCheck.Expect(engine::LogLevel::Error, 1, "Config not found AudioSystemConfig");
    // This comes last because the expected error has to be claimed first; any error still left
    // then fails the test.
    logCheck.FailOnUnclaimedErrors();
}

}  // namespace
