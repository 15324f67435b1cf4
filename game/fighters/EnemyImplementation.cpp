/*
 * Runs a bot by forwarding lifecycle calls to the parts its template assigned, skipping empty
 * references. While it runs, Update sets the animator's speed from the global time scale, and at
 * death OnKilled hands the last hit's force to the ragdoll. Both reach the body through the
 * Character reference, so that must be set first.
 */
#include "game/fighters/EnemyImplementation.h"

#include "framework/timescale/TimeManager.h"
#include "game/damage/CharacterHealthComponent.h"
#include "game/fighters/Character.h"
#include "game/fighters/SpecificEnemy.h"
#include "game/ragdoll/CharacterRagdollController.h"
#include "game/standins/BotParts.h"
#include "game/standins/CharacterAnimatorController.h"
#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(EnemyImplementation);

void EnemyImplementation::DeclareFields(engine::FieldList<EnemyImplementation>& fields) {
    fields.Add("_patrolController", &EnemyImplementation::_patrolController)
        .Add("_movementController", &EnemyImplementation::_movementController)
        .Add("_transitionController", &EnemyImplementation::_transitionController)
        .Add("_characterTargetingController", &EnemyImplementation::_characterTargetingController)
        .Add("_animatorSpeedCurve", &EnemyImplementation::_animatorSpeedCurve)
        .Add("_specificEnemy", &EnemyImplementation::_specificEnemy);
}

void EnemyImplementation::Initialize() {
    if (auto* part = _movementController.Get()) part->Initialize();
    if (auto* part = _transitionController.Get()) part->Initialize();
    if (auto* part = _characterTargetingController.Get()) part->Initialize();
    if (auto* part = _patrolController.Get()) part->Initialize();
    // The back reference is set before Initialize, so an override can already reach the bot's
    // movement, targeting and patrol parts, which were initialised above.
    if (SpecificEnemy* specific = _specificEnemy.Get()) {
        specific->EnemyImplementation = this;
        specific->Initialize();
    }
}

void EnemyImplementation::Dispose() {
    if (auto* part = _movementController.Get()) part->Dispose();
    if (auto* part = _transitionController.Get()) part->Dispose();
    if (auto* part = _characterTargetingController.Get()) part->Dispose();
    if (auto* part = _patrolController.Get()) part->Dispose();
    if (SpecificEnemy* specific = _specificEnemy.Get()) specific->Dispose();
}

void EnemyImplementation::Update() {
    const ::Character* owner = Character.Get();
    CharacterAnimatorController* animator = owner != nullptr ? owner->CharacterAnimator() : nullptr;
    if (animator == nullptr || animator->Animator() == nullptr) return;
    // The curve maps time scale to animator speed: the default line from (0, 0) to (1, 1) turns a
    // scale of 0.5 into 0.5. A result below zero is replaced by 0, so the animation stops instead
    // of running backwards.
    const float speed = _animatorSpeedCurve.Evaluate(TimeManager::Instance().CurrentValue());
    animator->Animator()->SetSpeed(speed > 0 ? speed : 0);
}

void EnemyImplementation::OnKilled() {
    ::Character* owner = Character.Get();
    // Without an owner or its health component there is no force to read, so the ragdoll gets no
    // push.
    if (owner == nullptr || owner->HealthComponent() == nullptr) return;
    if (CharacterRagdollController* ragdoll = owner->GetCharacterRagdollController()) ragdoll->AddForce(owner->HealthComponent()->LastForce);
}
