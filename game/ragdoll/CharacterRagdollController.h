#pragma once
// The body of one fighter: the upright main part plus the jointed parts (hips, spine, limbs,
// head, hands). Every fighter state goes to the main part first (whose kinematic flag then says
// whether the fighter is a limp ragdoll; the animator runs only while it is not) and then to the
// jointed parts in list order. The jointed parts never collide with one another. Each physics
// step, while enabled, a limp body keeps its main part under the hips and the hips get the idle
// impulse; otherwise the main part gets it. Pushes run as routines on this component over
// several frames and keep running after Dispose (which only disables it), so the death push
// lands after the level disposed the fighter.
// Template hierarchy: the jointed parts are descendants of the main part's object, the hips
// a direct child, every limb under the part it hangs from. Re-placing the main part moves it
// under the hips at depth 0, which carries the limbs along, and then moves the hips back by the
// same offset, so the limp body itself stays where the simulation put it (at depth 0).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/physics/Joint.h"
#include "framework/singletons/Lifecycle.h"
#include "game/fighters/CharacterState.h"
#include "game/ragdoll/CharacterPushInfo.h"
#include "game/ragdoll/CollisionEntity.h"

class Character;

class CharacterRagdollController : public engine::Behaviour, public IFullInititable {
    ENGINE_CLASS(CharacterRagdollController, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<CharacterRagdollController>& fields);

    CollisionEntity* HipsEntitiy() const { return _hipsEntitiy.Get(); }
    CollisionEntity* MainEntity() const { return _mainEntity.Get(); }
    CollisionEntity* SpineEntity() const { return _spineEntity.Get(); }
    bool IsRagdoll() const { return _isRagdoll; }
    const std::vector<engine::Ref<CollisionEntity>>& RagdollEntities() const { return _ragdollEntities; }
    const std::vector<engine::Ref<engine::Joint>>& StartJoints() const { return _startJoints; }
    const CharacterPushInfo& CurrentPushInfo() const { return _currentPushInfo; }

    void Initialize() override;
    void Dispose() override;
    void ApplyNewCharacterState(CharacterState state);
    void StopAll();
    void SwitchCollision(bool isActive);
    void SetHipsPosition(engine::Vector3 position);
    void IgnoreCollision(engine::Collider& collider);
    void AddForce(engine::Vector3 force);
    void AddForce(engine::Rigidbody* rigidBody, engine::Vector3 force);
    void Push(const CharacterPushInfo& pushInfo);

    void OnValidate() override;
    void FixedUpdate() override;

private:
    void InitializeEntity(CollisionEntity& entity);
    void OnEntityDamaged(DamageInfo& info);
    void OnOwnerKilled();
    void ReplaceMainEntity();
    void StartPush();
    engine::Routine PushRoutine();
    void ForEachEntity(const std::function<void(CollisionEntity&)>& action) const;

    engine::Ref<Character> _character;
    engine::Ref<CollisionEntity> _mainEntity;
    engine::Ref<CollisionEntity> _hipsEntitiy;
    engine::Ref<CollisionEntity> _spineEntity;
    CharacterPushInfo _pushInfo;
    engine::Vector3 _idleForce;
    std::vector<engine::Ref<CollisionEntity>> _ragdollEntities;
    std::vector<engine::Ref<engine::Joint>> _startJoints;
    std::vector<engine::Ref<engine::Collider>> _excludeColliders;
    CharacterPushInfo _currentPushInfo;
    bool _isRagdoll = false;
    std::vector<engine::Ref<engine::Joint>> _currentJoints;

    engine::EventToken _killedToken;
    std::vector<engine::EventToken> _damageTokens;
};
