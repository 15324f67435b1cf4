#pragma once
// A fighter's health. Every write of CurrentHealth raises OnHealthChanged; a write that leaves
// it at 0 or below plays the kill sound and raises OnKilled, one that lowers it and leaves it
// above 0 plays the damage sound and raises OnDamaged; healing and equal writes are silent
// otherwise. TryDamage refuses a dead or immortal fighter and otherwise records the hit (push,
// head shot), lowers health and then shows the damage number, pushes the hit piece and plays
// the haptic, in that order. Listeners of OnKilled may dispose or destroy the fighter: the
// steps after the write then do nothing. A start health of 0 or less would make a fighter that
// can never die, so it is reported and 1 is used.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/audio/AudioSystemUnit.h"
#include "framework/haptics/ImpactFeedback.h"
#include "framework/singletons/Lifecycle.h"
#include "game/damage/DamageInfo.h"

class Character;
class CharacterLocalSlicer;
class CollisionEntity;
class DamageInfoUiElement;

class CharacterHealthComponent : public engine::Behaviour, public IFullInititable {
    ENGINE_CLASS(CharacterHealthComponent, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<CharacterHealthComponent>& fields);

    engine::Event<float> OnHealthChanged;
    engine::Event<> OnDamaged;
    engine::Event<> OnKilled;

    engine::Vector3 LastForce;
    engine::Vector3 DamagedPoint;
    float CurrentStartHealth = -1;
    bool IsHeadShot = false;

    float CurrentHealth() const { return _currentHealth; }
    void SetCurrentHealth(float value);
    bool IsAlive() const { return _currentHealth > 0; }
    const DamageInfo& LastDamageInfo() const { return _lastDamageInfo; }
    float StartHealth() const { return _startHealth; }
    Character* Owner() const { return _character.Get(); }
    CollisionEntity* Head() const { return _head.Get(); }

    bool TryDamage(DamageInfo& info);
    // Death without a push, also for an immortal fighter.
    void ForceKill();
    // Fills CurrentStartHealth from the editor start health when it is unset, then writes it.
    void Initialize() override;
    void Dispose() override {}
    // The start-health half of Initialize (the fighter runs both halves itself).
    void ResolveStartHealth();

    void OnValidate() override;

private:
    void ShowDamage(float damage);

    engine::Ref<Character> _character;
    float _startHealth = 100;
    TapticPlugin::ImpactFeedback _hitFeedback = TapticPlugin::ImpactFeedback::Light;
    engine::Ref<DamageInfoUiElement> _damageInfoUiPrefab;
    engine::Ref<CollisionEntity> _head;
    engine::Ref<CharacterLocalSlicer> _localSlicer;
    engine::Ref<AudioSystemUnit> _damageSound;
    engine::Ref<AudioSystemUnit> _killSound;
    DamageInfo _lastDamageInfo;
    float _currentHealth = 0;
};
