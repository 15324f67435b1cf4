/*
 * Runs a fighter's life from set-up to death by joining its health, ragdoll, weapons, skin and
 * animator. Initialize checks the required parts first, and a fighter that fails is switched off
 * and ignored by StartLevel, Dispose and TeleportCharacter. Health events then drive the state:
 * damage enters Damaged, a timer ends it in Falling, and death leads to Killed, with
 * SetCharacterState as the single gate for these changes. Event listeners may destroy the fighter,
 * so code that continues after an event tests a handle to itself. Dispose has to come before
 * another Initialize, or the old health listeners would stay attached.
 */
#include "game/fighters/Character.h"

#include "engine/core/MathJson.h"
#include "engine/log/Log.h"
#include "framework/pools/EffectsUtils.h"
#include "framework/time/DelayManager.h"
#include "game/damage/CharacterHealthComponent.h"
#include "game/fighters/CharacterImplementation.h"
#include "game/ragdoll/CharacterRagdollController.h"
#include "game/ragdoll/CollisionEntity.h"
#include "game/standins/CharacterAnimatorController.h"
#include "game/standins/CharacterComboSkinController.h"
#include "game/standins/CharacterVisibilityController.h"
#include "game/standins/CharacterWeaponControllerGame.h"
#include "game/standins/CharacterWorldObjectConnectorUiElement.h"
#include "game/weapons/WeaponBase.h"
#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(Character);

void Character::DeclareFields(engine::FieldList<Character>& fields) {
    fields.Add("_id", &Character::_id)
        .Add("_damagedDuration", &Character::_damagedDuration)
        .Add("_characterImplementation", &Character::_characterImplementation)
        .Add("_characterWeaponController", &Character::_characterWeaponController)
        .Add("_characterRagdollController", &Character::_characterRagdollController)
        .Add("_comboSkinController", &Character::_comboSkinController)
        .Add("_healthComponent", &Character::_healthComponent)
        .Add("_characterInfoTarget", &Character::_characterInfoTarget)
        .Add("_killEffect", &Character::_killEffect)
        .Add("_damageEffect", &Character::_damageEffect)
        .Add("_killMaterial", &Character::_killMaterial)
        .Add("_characterAnimator", &Character::_characterAnimator)
        .Add("_hands", &Character::_hands)
        .Add("_attachPoint", &Character::_attachPoint)
        .Add("_hasCharacterInfo", &Character::_hasCharacterInfo)
        .Add("_canShowCharacterDamage", &Character::_canShowCharacterDamage)
        .Add("_existedWeapons", &Character::_existedWeapons)
        .Add("_characterWOCPrefab", &Character::_characterWOCPrefab)
        .Add("_blockWeaponCollider", &Character::_blockWeaponCollider)
        .Add("_teleportPoints", &Character::_teleportPoints)
        .Add("_hideCharacterEffect", &Character::_hideCharacterEffect)
        .Add("_teleportCharacterEffect", &Character::_teleportCharacterEffect)
        .Add("_teleportLine", &Character::_teleportLine)
        .Add("_teleportDuration", &Character::_teleportDuration);
}

void Character::OnValidate() {
    if (_characterImplementation == nullptr) _characterImplementation = GetComponent<CharacterImplementation>();
    if (_characterRagdollController == nullptr) _characterRagdollController = GetComponent<CharacterRagdollController>();
    if (_healthComponent == nullptr) _healthComponent = GetComponent<CharacterHealthComponent>();
}

// Describes the first missing part, or returns an empty string for a complete fighter. Initialize
// relies on it to use the implementation, health and ragdoll without null checks; weapons, skins
// and animator are optional and are not reported here.
std::string Character::MissingPart() const {
    if (_characterImplementation == nullptr) return "the implementation (_characterImplementation) is missing";
    if (_healthComponent == nullptr) return "the health component (_healthComponent) is missing";
    const CharacterRagdollController* ragdoll = _characterRagdollController.Get();
    if (ragdoll == nullptr) return "the ragdoll controller (_characterRagdollController) is missing";
    if (ragdoll->MainEntity() == nullptr) return "the ragdoll's main part (_mainEntity) is missing";
    if (ragdoll->HipsEntitiy() == nullptr) return "the ragdoll's hips part (_hipsEntitiy) is missing";
    for (const engine::Ref<CollisionEntity>& entity : ragdoll->RagdollEntities()) {
        const CollisionEntity* part = entity.Get();
        if (part == nullptr) return "a ragdoll part (_ragdollEntities) is missing";
        if (part->Rigidbody() == nullptr) return "the body part '" + part->GetGameObject()->GetName() + "' has no rigid body";
        const engine::ConfigurableJoint* joint = part->ConfigurableJoint();
        // A part without a joint is fine, but a joint must be connected to another body.
        if (joint != nullptr && joint->GetConnectedBody() == nullptr)
            return "the joint of the body part '" + part->GetGameObject()->GetName() + "' has no connected body";
    }
    // Checked apart from the loop, because the main part need not be in the list of ragdoll parts.
    if (ragdoll->MainEntity()->Rigidbody() == nullptr) return "the ragdoll's main part has no rigid body";
    return {};
}

void Character::Initialize() {
    if (const std::string missing = MissingPart(); !missing.empty()) {
        // Half a fighter would fall apart or never die; the level plays on without it.
        engine::LogError("Character '" + GetGameObject()->GetName() + "': " + missing + "; the fighter stays out of play");
        _isInPlay = false;
        GetGameObject()->SetActive(false);
        return;
    }
    _isInPlay = true;
    if (engine::Collider* block = _blockWeaponCollider.Get()) block->SetEnabled(false);
    _characterRagdollController->Initialize();
    if (CharacterWeaponControllerGame* weapons = _characterWeaponController.Get()) weapons->Initialize();
    if (CharacterComboSkinController* skins = _comboSkinController.Get()) skins->Initialize();
    if (CharacterAnimatorController* animator = _characterAnimator.Get()) animator->Initialize();
    // The implementation gets its owner before its own Initialize runs, so it can already use the
    // fighter there.
    _characterImplementation->Character = this;
    _characterImplementation->Initialize();

    CharacterHealthComponent& health = *_healthComponent;
    health.ResolveStartHealth();
    // Written before the fighter subscribes below. Starting again at 60 after ending at 100 counts
    // as a loss and raises OnDamaged, which would otherwise put the new fighter straight into
    // Damaged.
    health.SetCurrentHealth(health.CurrentStartHealth);
    _killedToken = health.OnKilled.Add(this, [this] { OnHealthKilled(); });
    _damagedToken = health.OnDamaged.Add(this, [this] { OnHealthDamaged(); });

    // Weapons already placed on the fighter are handed over only after the weapon controller
    // itself has been initialized above.
    if (CharacterWeaponControllerGame* weapons = _characterWeaponController.Get()) {
        for (const engine::Ref<WeaponBase>& weapon : _existedWeapons)
            if (weapon != nullptr) weapons->InitializeWeapon(weapon.Get());
    }
    SetCharacterState(CharacterState::Idle);
    SwitchConstraints(false);
}

void Character::Dispose() {
    if (!_isInPlay) return;
    if (CharacterComboSkinController* skins = _comboSkinController.Get()) skins->Dispose();
    DelayManager& delays = *DelayManager::Instance();
    // Both timers are stopped so that neither a damage end nor a teleport end runs on a disposed
    // fighter. Their handles are then emptied, as are the listener tokens below.
    delays.StopExecuter(_damageCoroutine);
    delays.StopExecuter(_teleportCoroutine);
    _damageCoroutine = {};
    _teleportCoroutine = {};
    if (CharacterRagdollController* ragdoll = _characterRagdollController.Get()) ragdoll->Dispose();
    if (CharacterWeaponControllerGame* weapons = _characterWeaponController.Get()) weapons->Dispose();
    if (CharacterImplementation* implementation = _characterImplementation.Get()) implementation->Dispose();
    if (CharacterHealthComponent* health = _healthComponent.Get()) {
        health->OnKilled.Remove(_killedToken);
        health->OnDamaged.Remove(_damagedToken);
    }
    _killedToken = {};
    _damagedToken = {};
    if (CharacterAnimatorController* animator = _characterAnimator.Get()) animator->StopSpeedParameter();
}

void Character::StartLevel() {
    if (!_isInPlay) return;
    if (CharacterImplementation* implementation = _characterImplementation.Get()) implementation->StartLevel();
}

void Character::SetCharacterState(CharacterState state) {
    const CharacterState from = _characterState;
    if (state == from) return;
    // Damaged cannot be left until its damage is finished, so a request for Idle during the timer
    // is dropped, not queued. Code that must get through sets _isDamageFinished first, as
    // FinishDamage and OnHealthKilled do.
    if ((from == CharacterState::Damaged || from == CharacterState::Killed) && !_isDamageFinished) return;
    // Stored before EnterState, so calls made from inside it already see the new state.
    _characterState = state;
    const engine::Ref<Character> self(this);
    EnterState(from, state);
    if (self == nullptr) return;
    // Raised last, when the ragdoll has already switched to the new state.
    OnStateChanged.Raise(state);
}

void Character::EnterState(CharacterState from, CharacterState to) {
    if (from == CharacterState::Damaged) FinishDamage();
    if (to == CharacterState::Damaged) {
        _isDamageFinished = false;
        // The leading :: is needed because inside this class the plain name means the method, not
        // the type.
        if (::CharacterVisibilityController* visibility = CharacterVisibilityController()) visibility->SwitchShine(true);
        const engine::Ref<Character> self(this);
        DelayManager& delays = *DelayManager::Instance();
        delays.StopExecuter(_damageCoroutine);
        // The timer holds a handle instead of a bare pointer, so it does nothing if the fighter is
        // destroyed before the duration ends. A second hit while Damaged does not restart it,
        // since SetCharacterState returns early for an unchanged state.
        _damageCoroutine = delays.ExecuteInTime(_damagedDuration, [self] {
            if (Character* character = self.Get()) character->FinishDamage();
        });
    }
    if (CharacterRagdollController* ragdoll = _characterRagdollController.Get()) ragdoll->ApplyNewCharacterState(to);
}

// Ends the Damaged state. From the timer the path is: flag set, shine off,
// SetCharacterState(Falling), EnterState, ragdoll switched, OnStateChanged raised.
void Character::FinishDamage() {
    // Leaving Damaged calls this again through EnterState; the flag makes that inner call return
    // at once instead of requesting Falling a second time.
    if (_isDamageFinished) return;
    DelayManager::Instance()->StopExecuter(_damageCoroutine);
    _damageCoroutine = {};
    // Must be set before the state write below, which would otherwise be refused.
    _isDamageFinished = true;
    if (::CharacterVisibilityController* visibility = CharacterVisibilityController()) visibility->SwitchShine(false);
    SetCharacterState(CharacterState::Falling);
}

void Character::OnHealthDamaged() {
    const engine::Ref<Character> self(this);
    SetCharacterState(CharacterState::Damaged);
    // A listener of OnStateChanged may have destroyed the fighter. If it lives, the effect plays
    // for each damaging hit, even when the state was already Damaged.
    if (self == nullptr) return;
    PlayAtHips(_damageEffect.Get());
}

void Character::OnHealthKilled() {
    const engine::Ref<Character> self(this);
    // Listeners hear of the death first, while the state is not yet Killed. They may dispose or
    // destroy the fighter, hence the check that follows.
    OnKilled.Raise(*this);
    if (self == nullptr) return;
    PlayAtHips(_killEffect.Get());
    if (::CharacterVisibilityController* visibility = CharacterVisibilityController()) visibility->SetShineMaterial(_killMaterial.Get());
    if (CharacterImplementation* implementation = _characterImplementation.Get()) implementation->OnKilled();
    if (self == nullptr) return;
    // The level disposed this fighter in OnKilled, which dropped the pending end of a Damaged
    // state: finish the damage here, or the Killed write would be refused and the corpse would
    // keep the Damaged physics.
    if (!_isDamageFinished) {
        DelayManager::Instance()->StopExecuter(_damageCoroutine);
        _damageCoroutine = {};
        _isDamageFinished = true;
        if (::CharacterVisibilityController* visibility = CharacterVisibilityController()) visibility->SwitchShine(false);
    }
    // Goes straight from Damaged to Killed: with the damage marked as finished, EnterState's call
    // to FinishDamage returns early and Falling is not entered in between.
    SetCharacterState(CharacterState::Killed);
}

void Character::PlayAtHips(const EffectSpawner* spawner) {
    engine::Transform* hips = CenterPoint();
    if (spawner == nullptr || hips == nullptr) return;
    // The spawner itself is moved to the hips before it is used, and it stays there afterwards.
    spawner->GetTransform().SetPosition(hips->GetPosition());
    EffectsUtils::Spawn(*spawner);
}

// Hides the fighter, waits for the teleport duration, then lets EndTeleport move and show it. Does
// nothing, and does not call the callback, when the fighter is out of play or has no ragdoll.
void Character::TeleportCharacter(engine::Vector3 point, std::function<void()> callback) {
    CharacterRagdollController* ragdoll = _characterRagdollController.Get();
    if (!_isInPlay || ragdoll == nullptr) return;
    ragdoll->StopAll();
    if (const EffectSpawner* hide = _hideCharacterEffect.Get()) EffectsUtils::Spawn(*hide);
    if (const EffectSpawner* line = _teleportLine.Get()) {
        _teleportLineEffect = EffectsUtils::Spawn(*line);
        engine::Transform* center = CenterPoint();
        if (_teleportLineEffect && _teleportLineEffect->Effect() != nullptr && center != nullptr)
            _teleportLineEffect->Effect()->GetTransform().SetPosition(center->GetPosition());
    }
    SwitchVisualActivity(false);
    DelayManager& delays = *DelayManager::Instance();
    // A new teleport replaces a pending one, whose callback is then not called.
    delays.StopExecuter(_teleportCoroutine);
    const engine::Ref<Character> self(this);
    // Unscaled time keeps the wait the same length during slow motion or a pause.
    _teleportCoroutine = delays.ExecuteInTimeUnscaled(_teleportDuration, [self, point, callback = std::move(callback)] {
        if (Character* character = self.Get()) character->EndTeleport(point, callback);
    });
}

void Character::EndTeleport(engine::Vector3 point, const std::function<void()>& callback) {
    // Emptied first, because the callback at the end may start another teleport, whose handle must
    // not be wiped.
    _teleportCoroutine = {};
    CharacterRagdollController* ragdoll = _characterRagdollController.Get();
    if (ragdoll == nullptr) return;
    ragdoll->StopAll();
    SwitchVisualActivity(true);
    const CollisionEntity* hips = ragdoll->HipsEntitiy();
    const CollisionEntity* attach = _attachPoint.Get();
    const engine::Vector3 h = hips != nullptr && hips->Rigidbody() != nullptr ? hips->Rigidbody()->GetPosition() : engine::Vector3{};
    // Without an attach point its position counts as that of the hips, so the offset below is zero
    // and the hips land on the point itself.
    const engine::Vector3 a = attach != nullptr && attach->Rigidbody() != nullptr ? attach->Rigidbody()->GetPosition() : h;
    if (_teleportLineEffect && _teleportLineEffect->Effect() != nullptr) _teleportLineEffect->Effect()->GetTransform().SetPosition(point);
    // Places the hips so that the attach point lands on the target. With hips at (0, 1, 0), attach
    // point at (0, 3, 0) and target (5, 10, 0), the hips go to (5, 8, 0), which leaves the attach
    // point 2 above them at (5, 10, 0).
    ragdoll->SetHipsPosition(h - a + point);
    if (const EffectSpawner* show = _teleportCharacterEffect.Get()) EffectsUtils::Spawn(*show);
    if (callback) callback();
}

void Character::SwitchConstraints(bool isMoving) {
    CharacterRagdollController* ragdoll = _characterRagdollController.Get();
    CollisionEntity* main = ragdoll != nullptr ? ragdoll->MainEntity() : nullptr;
    // Only the main part's body is constrained; the other ragdoll parts keep their settings.
    if (main != nullptr && main->Rigidbody() != nullptr) main->Rigidbody()->SetConstraints(isMoving ? MovingConstraints : StaticConstraints);
}

void Character::SwitchBlockWeaponCollider(bool isActive) {
    if (engine::Collider* block = _blockWeaponCollider.Get()) block->SetEnabled(isActive);
}

// Visibility and collision change together, so a fighter hidden during a teleport cannot be
// touched either.
void Character::SwitchVisualActivity(bool isActive) {
    if (::CharacterVisibilityController* visibility = CharacterVisibilityController()) visibility->SwitchVisualActivity(isActive);
    if (CharacterRagdollController* ragdoll = _characterRagdollController.Get()) ragdoll->SwitchCollision(isActive);
}

// Null when the fighter has no skin controller, so callers check the result before use.
CharacterVisibilityController* Character::CharacterVisibilityController() const {
    const CharacterComboSkinController* skins = _comboSkinController.Get();
    return skins != nullptr ? skins->VisibilityController() : nullptr;
}

// The hips' transform, used as the centre for effects, the teleport line and damage numbers; null
// without a ragdoll or hips.
engine::Transform* Character::CenterPoint() const {
    const CharacterRagdollController* ragdoll = _characterRagdollController.Get();
    CollisionEntity* hips = ragdoll != nullptr ? ragdoll->HipsEntitiy() : nullptr;
    return hips != nullptr ? &hips->GetTransform() : nullptr;
}

engine::Vector3 Character::WorldObjectPosition() const {
    const engine::Transform* target = _characterInfoTarget.Get();
    // Falls back to the fighter's own root position when no info target is set.
    return target != nullptr ? target->GetPosition() : GetTransform().GetPosition();
}
