/*
 * Ties a fighter's body parts to the fighter: a hit on a part travels through its damage event to
 * the owner's health component, and a killing hit that carries a slicer also requests a slice of
 * the struck piece. Initialize makes the subscriptions and collision exceptions, and Dispose
 * removes the subscriptions by walking the parts in the same order. ApplyNewCharacterState works
 * out the limp flag that FixedUpdate reads on later physics steps. AddForce and Push both fill one
 * current push record, which the push routine reads while it runs.
 */
#include "game/ragdoll/CharacterRagdollController.h"

#include "engine/core/MathJson.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/damage/CharacterHealthComponent.h"
#include "game/fighters/Character.h"
#include "game/standins/CharacterAnimatorController.h"
#include "game/standins/SlicerBlade.h"
#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(CharacterRagdollController);

void CharacterRagdollController::DeclareFields(engine::FieldList<CharacterRagdollController>& fields) {
    fields.Add("_character", &CharacterRagdollController::_character)
        .Add("_mainEntity", &CharacterRagdollController::_mainEntity)
        .Add("_hipsEntitiy", &CharacterRagdollController::_hipsEntitiy)
        .Add("_spineEntity", &CharacterRagdollController::_spineEntity)
        .Add("_pushInfo", &CharacterRagdollController::_pushInfo)
        .Add("_idleForce", &CharacterRagdollController::_idleForce)
        .Add("_ragdollEntities", &CharacterRagdollController::_ragdollEntities)
        .Add("_startJoints", &CharacterRagdollController::_startJoints)
        .Add("_excludeColliders", &CharacterRagdollController::_excludeColliders);
}

// Fills the reference only when it is empty, so an assigned character is kept.
void CharacterRagdollController::OnValidate() {
    if (_character == nullptr) _character = GetComponent<Character>();
}

// Visits the main part first, then the list in order, passing over empty references. Dispose
// depends on this order to match tokens to parts.
void CharacterRagdollController::ForEachEntity(const std::function<void(CollisionEntity&)>& action) const {
    if (CollisionEntity* main = _mainEntity.Get()) action(*main);
    for (const engine::Ref<CollisionEntity>& entity : _ragdollEntities)
        if (CollisionEntity* part = entity.Get()) action(*part);
}

// Initialize calls this in the order ForEachEntity uses, so the place of a token in _damageTokens
// tells which part it belongs to.
void CharacterRagdollController::InitializeEntity(CollisionEntity& entity) {
    entity.SetOwner(_character.Get());
    _damageTokens.push_back(entity.OnDamagedEvent.Add(this, [this](DamageInfo& info) { OnEntityDamaged(info); }));
    entity.Initialize();
}

void CharacterRagdollController::Initialize() {
    if (Character* owner = _character.Get()) _killedToken = owner->OnKilled.Add(this, [this](Character&) { OnOwnerKilled(); });
    _damageTokens.clear();
    if (CollisionEntity* main = _mainEntity.Get()) InitializeEntity(*main);
    engine::PhysicsWorld& world = engine::CurrentPhysicsWorld();
    for (std::size_t i = 0; i < _ragdollEntities.size(); ++i) {
        CollisionEntity* part = _ragdollEntities[i].Get();
        if (part == nullptr) continue;
        InitializeEntity(*part);
        // Pairing each part only with earlier ones handles every pair once: three parts give
        // (1,0), (2,0) and (2,1). The main part is not in these pairs.
        for (std::size_t j = 0; j < i; ++j) {
            CollisionEntity* other = _ragdollEntities[j].Get();
            if (other != nullptr && part->Collider() != nullptr && other->Collider() != nullptr)
                world.IgnoreCollision(*part->Collider(), *other->Collider());
        }
    }
    for (const engine::Ref<engine::Collider>& exclude : _excludeColliders)
        if (engine::Collider* collider = exclude.Get()) IgnoreCollision(*collider);
    // Works on a second list so that _startJoints still holds the configured joints after a kill
    // has emptied _currentJoints.
    _currentJoints.insert(_currentJoints.end(), _startJoints.begin(), _startJoints.end());
}

void CharacterRagdollController::Dispose() {
    if (Character* owner = _character.Get()) owner->OnKilled.Remove(_killedToken);
    _killedToken = {};
    SetEnabled(false);
    std::size_t index = 0;
    ForEachEntity([&](CollisionEntity& entity) {
        // The bound covers a Dispose without a preceding Initialize, or a second one, when there
        // are no tokens left.
        if (index < _damageTokens.size()) entity.OnDamagedEvent.Remove(_damageTokens[index]);
        ++index;
        // From here on, switching the part off or on no longer disconnects or reconnects its
        // joint, because CollisionEntity tests this flag in OnEnable and OnDisable.
        entity.SetCanResetRigidbody(false);
    });
    _damageTokens.clear();
}

void CharacterRagdollController::OnEntityDamaged(DamageInfo& info) {
    Character* owner = _character.Get();
    // A fighter already in the Damaged state takes no further hit, so a blow touching several
    // parts does not count again once that state is set.
    if (owner == nullptr || owner->GetCharacterState() == CharacterState::Damaged) return;
    CharacterHealthComponent* health = owner->HealthComponent();
    if (health == nullptr) return;
    // Both references are taken before TryDamage: the health component may be gone when it
    // returns, and the call receives the hit record by mutable reference.
    const engine::Ref<CharacterHealthComponent> alive(health);
    const engine::Ref<engine::Rigidbody> piece = info.DamagedRigidbody;
    health->TryDamage(info);
    // A slice needs a health component that still exists, health at 0 or below after this hit, and
    // a slicer in the record.
    if (alive == nullptr || health->CurrentHealth() > 0 || info.Slicer == nullptr) return;
    if (engine::Rigidbody* body = piece.Get()) SliceRequests::Request(*body->GetGameObject(), *info.Slicer);
}

// Breaks the body apart by destroying its joints. Clearing the list leaves a repeated kill event
// nothing to destroy.
void CharacterRagdollController::OnOwnerKilled() {
    for (const engine::Ref<engine::Joint>& joint : _currentJoints)
        if (joint != nullptr) engine::Object::Destroy(joint.Get());
    _currentJoints.clear();
}

void CharacterRagdollController::ApplyNewCharacterState(CharacterState state) {
    CollisionEntity* main = _mainEntity.Get();
    if (main != nullptr) {
        main->ApplyNewState(state);
        // Must follow ApplyNewState, which may change the kinematic flag read here. A main part
        // without a body counts as not limp; with no main part at all the previous flag stays.
        _isRagdoll = main->Rigidbody() != nullptr && main->Rigidbody()->IsKinematic();
    }
    if (Character* owner = _character.Get()) {
        if (CharacterAnimatorController* animator = owner->CharacterAnimator()) animator->SwitchAnimator(!_isRagdoll);
    }
    for (const engine::Ref<CollisionEntity>& entity : _ragdollEntities)
        if (CollisionEntity* part = entity.Get()) part->ApplyNewState(state);
}

void CharacterRagdollController::StopAll() {
    ForEachEntity([](CollisionEntity& entity) { entity.Stop(); });
}

// The main part's collider is left as it is. A later state change can set these colliders again
// through SwitchEnabling.
void CharacterRagdollController::SwitchCollision(bool isActive) {
    for (const engine::Ref<CollisionEntity>& entity : _ragdollEntities) {
        CollisionEntity* part = entity.Get();
        if (part != nullptr && part->Collider() != nullptr) part->Collider()->SetEnabled(isActive);
    }
}

void CharacterRagdollController::SetHipsPosition(engine::Vector3 position) {
    CollisionEntity* hips = _hipsEntitiy.Get();
    if (hips == nullptr) return;
    hips->SetPosition(position);
    ReplaceMainEntity();
}

// Example: main at (1, 0, 0), hips at (3, 2, 0.5). Main moves to (3, 2, 0) and carries the hips by
// (2, 2, 0) to (5, 4, 0.5); adding m - h = (-2, -2, -0.5) brings them to (3, 2, 0).
void CharacterRagdollController::ReplaceMainEntity() {
    CollisionEntity* main = _mainEntity.Get();
    CollisionEntity* hips = _hipsEntitiy.Get();
    if (main == nullptr || hips == nullptr) return;
    const engine::Vector3 m = main->GetTransform().GetPosition();
    const engine::Vector3 h = hips->GetTransform().GetPosition();
    main->SetPosition({h.x, h.y, 0});
    // The hips position has to be read again, as moving the main part has just shifted it. Using h
    // here would put the hips at the old place of the main part.
    hips->SetPosition(hips->GetTransform().GetPosition() + (m - h));
}

void CharacterRagdollController::IgnoreCollision(engine::Collider& collider) {
    engine::PhysicsWorld& world = engine::CurrentPhysicsWorld();
    ForEachEntity([&](CollisionEntity& entity) {
        if (engine::Collider* own = entity.Collider()) world.IgnoreCollision(collider, *own);
    });
}

// Without hips the push still runs with no target body: the parts are stopped but get no impulse.
void CharacterRagdollController::AddForce(engine::Vector3 force) {
    CollisionEntity* hips = _hipsEntitiy.Get();
    AddForce(hips != nullptr ? hips->Rigidbody() : nullptr, force);
}

// Replaces only force and body, so the frame count stays the configured one. The force is applied
// in full on each of those frames: (0, 2, 0) with 3 iterations adds up to (0, 6, 0).
void CharacterRagdollController::AddForce(engine::Rigidbody* rigidBody, engine::Vector3 force) {
    _pushInfo.Force = force;
    _pushInfo.DamagedRigidbody = rigidBody;
    _currentPushInfo = _pushInfo;
    StartPush();
}

void CharacterRagdollController::Push(const CharacterPushInfo& pushInfo) {
    _currentPushInfo = pushInfo;
    StartPush();
}

void CharacterRagdollController::StartPush() {
    if (!GetGameObject()->ActiveInHierarchy()) return;
    engine::Runtime::Current().Routines().Start(this, PushRoutine());
}

// Stops the parts twice, one frame apart, so that speed picked up in between does not mix with the
// push. The first impulse therefore comes after the second stop.
engine::Routine CharacterRagdollController::PushRoutine() {
    StopAll();
    co_await engine::NextFrame{};
    StopAll();
    int count = _currentPushInfo.Iterations;
    while (count > 0) {
        --count;
        // A body that disappears during the push is passed over, while the remaining frames still
        // count down.
        if (engine::Rigidbody* body = _currentPushInfo.DamagedRigidbody.Get()) body->AddForce(_currentPushInfo.Force, engine::ForceMode::Impulse);
        co_await engine::NextFrame{};
    }
}

// The main part is put under the hips before the idle impulse is given. In the limp state the hips
// take that impulse because the main body is kinematic then and does not respond to forces.
void CharacterRagdollController::FixedUpdate() {
    CollisionEntity* main = _mainEntity.Get();
    CollisionEntity* hips = _hipsEntitiy.Get();
    if (_isRagdoll) {
        ReplaceMainEntity();
        if (hips != nullptr && hips->Rigidbody() != nullptr && !(_idleForce == engine::Vector3{})) hips->Rigidbody()->AddForce(_idleForce, engine::ForceMode::Impulse);
    } else if (main != nullptr && main->Rigidbody() != nullptr && !(_idleForce == engine::Vector3{})) {
        main->Rigidbody()->AddForce(_idleForce, engine::ForceMode::Impulse);
    }
}
