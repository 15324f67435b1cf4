/*
 * Turns a hit into lost health and the reactions that follow from it. TryDamage records the hit
 * and then writes health through SetCurrentHealth, which raises the events, so death handling runs
 * inside that one write and the code after it must check that the component still exists.
 * ForceKill builds a lethal hit and takes the same path. Start health has to be resolved and
 * written before the first hit, because health begins at 0 and TryDamage refuses a fighter at 0.
 */
#include "game/damage/CharacterHealthComponent.h"

#include <string>

#include "engine/core/MathJson.h"
#include "engine/log/Log.h"
#include "framework/audio/SfxAudioSystem.h"
#include "framework/haptics/TapticManager.h"
#include "framework/pools/PoolManager.h"
#include "game/fighters/Character.h"
#include "game/levels/CommonLevelsManager.h"
#include "game/ragdoll/CharacterRagdollController.h"
#include "game/ragdoll/CollisionEntity.h"
#include "game/standins/CharacterComboSkinController.h"
#include "game/standins/CharacterLocalSlicer.h"
#include "game/standins/DamageInfoUiElement.h"
#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(CharacterHealthComponent);

void CharacterHealthComponent::DeclareFields(engine::FieldList<CharacterHealthComponent>& fields) {
    fields.Add("_character", &CharacterHealthComponent::_character)
        .Add("_startHealth", &CharacterHealthComponent::_startHealth)
        .Add("_hitFeedback", &CharacterHealthComponent::_hitFeedback)
        .Add("_damageInfoUiPrefab", &CharacterHealthComponent::_damageInfoUiPrefab)
        .Add("_head", &CharacterHealthComponent::_head)
        .Add("_localSlicer", &CharacterHealthComponent::_localSlicer)
        .Add("_damageSound", &CharacterHealthComponent::_damageSound)
        .Add("_killSound", &CharacterHealthComponent::_killSound);
}

void CharacterHealthComponent::OnValidate() {
    // A reference set by hand in the editor is kept; only an empty one is looked up on the same
    // object.
    if (_character == nullptr) _character = GetComponent<Character>();
}

namespace {

// The channel is made on first use; a fighter without sounds never needs it.
void PlaySound(AudioSystemUnit* unit) {
    if (unit != nullptr) SfxAudioSystem::Instance()->Play(unit);
}

}  // namespace

void CharacterHealthComponent::SetCurrentHealth(float value) {
    const float old = _currentHealth;
    // A listener of OnHealthChanged may destroy this component, so the handle is tested before a
    // member is touched again.
    const engine::Ref<CharacterHealthComponent> self(this);
    _currentHealth = value;
    OnHealthChanged.Raise(value);
    if (self == nullptr) return;
    // Nothing is clamped: 30 health minus 50 damage is stored as -20 and counts as a kill, without
    // OnDamaged. Writing 0 to a fighter already at 0 raises OnKilled again, so callers that must
    // kill once check first, as TryDamage does.
    if (_currentHealth <= 0) {
        PlaySound(_killSound.Get());
        OnKilled.Raise();
    } else if (value < old) {
        PlaySound(_damageSound.Get());
        OnDamaged.Raise();
    }
}

bool CharacterHealthComponent::TryDamage(DamageInfo& info) {
    Character* owner = _character.Get();
    // Refused before anything is recorded, so a rejected hit leaves LastDamageInfo, LastForce and
    // the slicer untouched.
    if (_currentHealth <= 0 || (owner != nullptr && owner->IsImmortally)) return false;
    const bool hasRigidbody = info.DamagedRigidbody != nullptr;
    // The slicer gets its push before health is written, because OnKilled is raised inside that
    // write and its listeners may already need the values.
    if (CharacterLocalSlicer* slicer = _localSlicer.Get()) {
        slicer->SliceDirection = info.Direction;
        slicer->SliceForce = info.Force * info.ForceMultiplier;
    }
    CharacterRagdollController* ragdoll = owner != nullptr ? owner->GetCharacterRagdollController() : nullptr;
    if (ragdoll != nullptr && ragdoll->MainEntity() != nullptr) DamagedPoint = ragdoll->MainEntity()->GetTransform().GetPosition();
    _lastDamageInfo = info;
    // Force 10 with multiplier 2 along (0, 0, 1) gives (0, 0, 20).
    LastForce = info.Direction * (info.ForceMultiplier * info.Force);
    if (hasRigidbody) {
        const CollisionEntity* head = _head.Get();
        IsHeadShot = head != nullptr && head->Rigidbody() == info.DamagedRigidbody.Get();
    }
    // Copied to locals before the write: a listener may destroy this component, or land another
    // hit that overwrites LastForce.
    const engine::Ref<CharacterHealthComponent> self(this);
    const engine::Ref<engine::Rigidbody> damaged = info.DamagedRigidbody;
    const engine::Vector3 force = LastForce;
    SetCurrentHealth(_currentHealth - info.Damage);
    // Death listeners may have destroyed the fighter; what is left is skipped.
    if (self == nullptr) return true;
    // Read again, since the character may have been destroyed during the write even when this
    // component was not.
    owner = _character.Get();
    if (owner != nullptr && owner->CanShowCharacterDamage()) ShowDamage(info.Damage);
    if (hasRigidbody && damaged != nullptr && owner != nullptr) {
        if (CharacterRagdollController* body = owner->GetCharacterRagdollController()) body->AddForce(damaged.Get(), force);
    }
    TapticPlugin::TapticManager::Instance().Impact(_hitFeedback);
    return true;
}

void CharacterHealthComponent::ShowDamage(float damage) {
    DamageInfoUiElement* prefab = _damageInfoUiPrefab.Get();
    Character* owner = _character.Get();
    if (prefab == nullptr || owner == nullptr) return;
    engine::Transform* parent = nullptr;
    if (CommonLevelsManager::HasInstance()) {
        if (CommonLevel* level = CommonLevelsManager::Instance()->CurrentLevel()) parent = level->CanvasUiSpawnObjectsRoot();
    }
    // The parent stays null when no level is running, and the pool is then asked for an object
    // without one.
    engine::GameObject* object = PoolManager::Instance()->GetFromPool(prefab->GetGameObject(), parent);
    if (object == nullptr) return;
    engine::Transform& transform = object->GetTransform();
    // A pooled object may still carry the scale and rotation of its last use.
    transform.SetLocalScale(engine::Vector3::One());
    transform.SetLocalRotation(engine::Quaternion::Identity());
    const engine::Rigidbody* damaged = _lastDamageInfo.DamagedRigidbody.Get();
    engine::Transform* center = owner->CenterPoint();
    // The number appears at the piece that was hit, or at the hips when the hit named no body or
    // that body is gone.
    if (damaged != nullptr) transform.SetPosition(damaged->GetTransform().GetPosition());
    else if (center != nullptr) transform.SetPosition(center->GetPosition());
    engine::Vector3 local = transform.GetLocalPosition();
    // The position was set in world space; clearing the local depth puts the number back in the
    // plane of its parent.
    local.z = 0;
    transform.SetLocalPosition(local);
    engine::Color color = engine::Color::White();
    if (CharacterComboSkinController* skins = owner->ComboSkinController()) color = skins->CharacterColor();
    if (auto* element = object->GetComponent<DamageInfoUiElement>()) element->Initialize(damage, color);
}

void CharacterHealthComponent::ForceKill() {
    // TryDamage would refuse an immortal fighter. The flag stays cleared afterwards.
    if (Character* owner = _character.Get()) owner->IsImmortally = false;
    DamageInfo info;
    // Damage equal to the current health lands exactly on 0, for example 35 - 35. The record names
    // no body and has Force 0, so nothing is pushed; on a dead fighter TryDamage simply refuses.
    info.Damage = _currentHealth;
    TryDamage(info);
}

void CharacterHealthComponent::ResolveStartHealth() {
    // A negative value means unset: -1 with an editor value of 100 becomes 100, while 250 set
    // beforehand is kept. An explicit 0 is not unset and ends up as 1 below.
    if (CurrentStartHealth < 0) CurrentStartHealth = _startHealth;
    if (CurrentStartHealth > 0) return;
    // A fighter that starts dead is never counted as killed, so its level could never be won.
    engine::LogError("CharacterHealthComponent '" + GetGameObject()->GetName() + "': start health " + std::to_string(CurrentStartHealth) +
                     " is not above 0; using 1");
    CurrentStartHealth = 1;
}

void CharacterHealthComponent::Initialize() {
    ResolveStartHealth();
    SetCurrentHealth(CurrentStartHealth);
}
