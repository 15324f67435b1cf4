#pragma once
// Stand-in for the fighter's animator wrapper: the animator, switched on while the body is not
// a ragdoll, and the flag that says it drives the "Speed" parameter.
#include "engine/anim/Animator.h"
#include "framework/singletons/Lifecycle.h"

class CharacterAnimatorController : public engine::Behaviour, public IFullInititable {
    ENGINE_CLASS(CharacterAnimatorController, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<CharacterAnimatorController>& fields);

    engine::Animator* Animator() const { return _animator.Get(); }
    void Initialize() override;
    void Dispose() override { _hasSpeedParameter = false; }
    void StopSpeedParameter() { _hasSpeedParameter = false; }
    bool HasSpeedParameter() const { return _hasSpeedParameter; }
    void SwitchAnimator(bool isActive);

private:
    engine::Ref<engine::Animator> _animator;
    bool _hasSpeedParameter = false;
};
