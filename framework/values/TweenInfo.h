#pragma once
// Serialized tween parameters: how long, to what, and the ease as a curve over 0..1.
// Plain data; the tween runner reads it when a tween starts, later edits do not reach it.
#include "engine/core/ClassInfo.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

template <class T>
class TweenInfoBase {
public:
    float Duration = 0;  // seconds
    T Value{};           // the target
    engine::AnimationCurve Curve;

protected:
    template <class Self>
    static void DeclareTweenFields(engine::FieldList<Self>& fields) {
        fields.Add("Duration", &TweenInfoBase::Duration).Add("Value", &TweenInfoBase::Value).Add("Curve", &TweenInfoBase::Curve);
    }
};

class TweenInfo : public TweenInfoBase<float> {
public:
    static void DeclareFields(engine::FieldList<TweenInfo>& fields);
};

class TweenInfoVector : public TweenInfoBase<engine::Vector3> {
public:
    static void DeclareFields(engine::FieldList<TweenInfoVector>& fields);
};
