#pragma once
// One combatant of a level, on the fighter's root: it owns no parts (they are components of the
// same template) but initialises them, turns health events into states and effects and performs
// teleports. The level calls Initialize once (state None -> Idle), StartLevel, and Dispose on
// death or when it is destroyed; OnKilled is raised once, at death, before the kill effect, the
// kill material and the implementation's OnKilled, and its listeners may dispose or destroy the
// fighter (what follows then skips what died). A state write is refused when it repeats the
// state or while a Damaged state is unfinished; death always finishes the damage first, so a
// fighter killed while Damaged still becomes Killed. A template without its required parts
// (implementation, health, ragdoll with main and hips parts, a connected body for every part's
// joint) gets one error line naming the fighter and stays out of play: its object is switched
// off, IsInPlay() is false, and StartLevel and Dispose do nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "framework/pools/EffectSpawner.h"
#include "framework/pools/SpawnedEffect.h"
#include "framework/singletons/Lifecycle.h"
#include "game/damage/LevelEntityId.h"
#include "game/fighters/CharacterState.h"
#include "game/damage/CharacterHealthComponent.h"
#include "game/fighters/CharacterImplementation.h"
#include "game/ragdoll/CharacterRagdollController.h"
#include "game/ragdoll/CollisionEntity.h"
#include "game/standins/CharacterAnimatorController.h"
#include "game/standins/CharacterComboSkinController.h"
#include "game/standins/CharacterWeaponControllerGame.h"
#include "game/standins/CharacterWorldObjectConnectorUiElement.h"
#include "game/standins/IWorldObjectConnectorTarget.h"
#include "game/weapons/WeaponBase.h"

class Character : public engine::Behaviour, public IFullInititable, public IWorldObjectConnectorTarget {
    ENGINE_CLASS(Character, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<Character>& fields);

    static constexpr engine::RigidbodyConstraints MovingConstraints =
        engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotation;
    static constexpr engine::RigidbodyConstraints StaticConstraints = engine::RigidbodyConstraints::FreezeAll;

    engine::Event<CharacterState> OnStateChanged;
    engine::Event<Character&> OnKilled;

    bool IsImmortally = false;

    void Initialize() override;
    void Dispose() override;
    void StartLevel();
    // `callback` (may be empty) runs when the fighter shows again at `point`.
    void TeleportCharacter(engine::Vector3 point, std::function<void()> callback);
    void FinishDamage();
    void SwitchConstraints(bool isMoving);
    void SwitchBlockWeaponCollider(bool isActive);
    void SwitchVisualActivity(bool isActive);

    CharacterState GetCharacterState() const { return _characterState; }
    void SetCharacterState(CharacterState state);
    bool IsDamaged() const { return _characterState == CharacterState::Damaged || _characterState == CharacterState::Killed; }
    bool CanDamage() const { return _characterState != CharacterState::Damaged; }
    bool IsDamageFinished() const { return _isDamageFinished; }
    // False for a fighter whose template failed its checks at Initialize.
    bool IsInPlay() const { return _isInPlay; }

    CharacterRagdollController* GetCharacterRagdollController() const { return _characterRagdollController.Get(); }
    CharacterWeaponControllerGame* CharacterWeaponController() const { return _characterWeaponController.Get(); }
    CharacterHealthComponent* HealthComponent() const { return _healthComponent.Get(); }
    CharacterImplementation* GetCharacterImplementation() const { return _characterImplementation.Get(); }
    CharacterComboSkinController* ComboSkinController() const { return _comboSkinController.Get(); }
    ::CharacterVisibilityController* CharacterVisibilityController() const;
    CharacterAnimatorController* CharacterAnimator() const { return _characterAnimator.Get(); }
    const std::vector<engine::Ref<CollisionEntity>>& Hands() const { return _hands; }
    CollisionEntity* AttachPoint() const { return _attachPoint.Get(); }
    bool HasCharacterInfo() const { return _hasCharacterInfo; }
    bool CanShowCharacterDamage() const { return _canShowCharacterDamage; }
    LevelEntityId* Id() const { return _id.Get(); }
    const std::vector<engine::Ref<engine::Transform>>& TeleportPoints() const { return _teleportPoints; }
    CharacterWorldObjectConnectorUiElement* CharacterWocPrefab() const { return _characterWOCPrefab.Get(); }
    engine::Collider* BlockWeaponCollider() const { return _blockWeaponCollider.Get(); }
    // The hips part's transform; null without one.
    engine::Transform* CenterPoint() const;
    engine::Vector3 WorldObjectPosition() const override;

    void OnValidate() override;

private:
    // The first missing required part, or empty when the template is whole.
    std::string MissingPart() const;
    void EnterState(CharacterState from, CharacterState to);
    void OnHealthDamaged();
    void OnHealthKilled();
    void PlayAtHips(const EffectSpawner* spawner);
    void EndTeleport(engine::Vector3 point, const std::function<void()>& callback);

    engine::Ref<LevelEntityId> _id;
    float _damagedDuration = 1.0f;
    engine::Ref<CharacterImplementation> _characterImplementation;
    engine::Ref<CharacterWeaponControllerGame> _characterWeaponController;
    engine::Ref<CharacterRagdollController> _characterRagdollController;
    engine::Ref<CharacterComboSkinController> _comboSkinController;
    engine::Ref<CharacterHealthComponent> _healthComponent;
    engine::Ref<engine::Transform> _characterInfoTarget;
    engine::Ref<EffectSpawner> _killEffect;
    engine::Ref<EffectSpawner> _damageEffect;
    engine::Ref<engine::Material> _killMaterial;
    engine::Ref<CharacterAnimatorController> _characterAnimator;
    std::vector<engine::Ref<CollisionEntity>> _hands;
    engine::Ref<CollisionEntity> _attachPoint;
    bool _hasCharacterInfo = false;
    bool _canShowCharacterDamage = false;
    std::vector<engine::Ref<WeaponBase>> _existedWeapons;
    engine::Ref<CharacterWorldObjectConnectorUiElement> _characterWOCPrefab;
    engine::Ref<engine::Collider> _blockWeaponCollider;
    std::vector<engine::Ref<engine::Transform>> _teleportPoints;
    engine::Ref<EffectSpawner> _hideCharacterEffect;
    engine::Ref<EffectSpawner> _teleportCharacterEffect;
    engine::Ref<EffectSpawner> _teleportLine;
    float _teleportDuration = 0.3f;

    CharacterState _characterState = CharacterState::None;
    engine::RoutineHandle _damageCoroutine;
    bool _isDamageFinished = true;
    engine::RoutineHandle _teleportCoroutine;
    std::shared_ptr<SpawnedEffect> _teleportLineEffect;
    bool _isInPlay = false;
    engine::EventToken _killedToken;
    engine::EventToken _damagedToken;
};
