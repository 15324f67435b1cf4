/*
 * Models an animator parameter as a name plus a typed value behind one virtual push. Code holding
 * the base type can send any of them without knowing the kind, and each subclass picks the
 * animator setter that fits its value.
 */
#pragma once
// Animator parameter values that components keep in their settings and push to animators.
// Pushing a parameter the animator lacks only warns (see engine/anim/AnimatorParameters.h).
#include <string>

#include "engine/anim/AnimatorParameters.h"

namespace AnimatorUtills {

class AnimatorParameter {
public:
    std::string Name;

    // Leaves the name empty, to be filled in through the public field.
    AnimatorParameter() = default;
    explicit AnimatorParameter(std::string name) : Name(std::move(name)) {}
    // Virtual so that a subclass can be deleted through a base pointer.
    virtual ~AnimatorParameter() = default;

    // Const: a push changes the animator and not the parameter, so one parameter can serve several
    // animators in turn.
    virtual void PushToAnimator(engine::AnimatorParameters& animator) const = 0;
};

class Bool : public AnimatorParameter {
public:
    bool Value = false;

    Bool() = default;
    Bool(std::string name, bool value) : AnimatorParameter(std::move(name)), Value(value) {}
    void PushToAnimator(engine::AnimatorParameters& animator) const override { animator.SetBool(Name, Value); }
};

class Float : public AnimatorParameter {
public:
    float Value = 0;

    Float() = default;
    Float(std::string name, float value) : AnimatorParameter(std::move(name)), Value(value) {}
    void PushToAnimator(engine::AnimatorParameters& animator) const override { animator.SetFloat(Name, Value); }
};

class Int : public AnimatorParameter {
public:
    int Value = 0;

    Int() = default;
    Int(std::string name, int value) : AnimatorParameter(std::move(name)), Value(value) {}
    void PushToAnimator(engine::AnimatorParameters& animator) const override { animator.SetInteger(Name, Value); }
};

// Carries no value, as the name alone is enough to set a trigger.
class Trigger : public AnimatorParameter {
public:
    Trigger() = default;
    explicit Trigger(std::string name) : AnimatorParameter(std::move(name)) {}
    void PushToAnimator(engine::AnimatorParameters& animator) const override { animator.SetTrigger(Name); }
};

}  // namespace AnimatorUtills
