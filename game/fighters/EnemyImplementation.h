#pragma once
// A bot's steering: initialises its movement, state transitions, targeting and patrol in that
// order and then its specific kind, disposes them in the same order, plays its animator at the
// pace the speed curve gives for the global time scale (so bots keep their own pace in the
// player's slow motion), and on death pushes the whole body with the last hit's force.
#include "engine/math/AnimationCurve.h"
#include "game/fighters/CharacterImplementation.h"

class BotStateTransitionController;
class CharacterMovementController;
class CharacterTargetingController;
class PatrolController;
class SpecificEnemy;

class EnemyImplementation : public CharacterImplementation {
    ENGINE_CLASS(EnemyImplementation, CharacterImplementation)

public:
    static void DeclareFields(engine::FieldList<EnemyImplementation>& fields);

    ::CharacterMovementController* MovementController() const { return _movementController.Get(); }
    ::CharacterTargetingController* CharacterTargetingController() const { return _characterTargetingController.Get(); }
    ::PatrolController* PatrolController() const { return _patrolController.Get(); }

    void Initialize() override;
    void Dispose() override;
    void OnKilled() override;
    void Update() override;

private:
    engine::Ref<::PatrolController> _patrolController;
    engine::Ref<::CharacterMovementController> _movementController;
    engine::Ref<BotStateTransitionController> _transitionController;
    engine::Ref<::CharacterTargetingController> _characterTargetingController;
    engine::AnimationCurve _animatorSpeedCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<SpecificEnemy> _specificEnemy;
};
