#pragma once
// An animation clip: a data asset (class "AnimationClip") of a length, timed events and
// transform curves on the animated object and its children, found by path:
//   {"Length": 0.8, "Loop": false, "Events": [{"Time", "FunctionName", "StringParameter", ...}],
//    "Curves": [{"Path": "Hips/Spine", "Property": "Rotation", "X": [keys], "Y": [keys], "Z": [keys]}]}
// "Path" is child names joined by "/" below the animator's object (empty: that object itself);
// "Property" is the local "Position", "Rotation" (Euler degrees) or "Scale"; an axis without keys
// keeps whatever value the transform has. A state's "Clip" field takes either a reference to a
// clip asset or such an object written in place (with a "Name"), which lives for the run.
// Animators play the checked form, made on first use; each fault is one error line and a default.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/content/Asset.h"
#include "engine/core/MathJson.h"

namespace engine {

enum class AnimationCurveProperty { Position, Rotation, Scale };

template <>
struct JsonCodec<AnimationCurveProperty> {
    static constexpr bool CopiesByAssignment = true;
    static bool Read(const Json& json, AnimationCurveProperty& value, ReadContext& context);
    static Json Write(const AnimationCurveProperty& value, WriteContext& context);
};

struct AnimationTransformCurve {
    std::string Path;
    AnimationCurveProperty Property = AnimationCurveProperty::Position;
    AnimationCurve X;
    AnimationCurve Y;
    AnimationCurve Z;

    // The curves at `time` seconds; axes without keys keep `current`.
    Vector3 Sample(float time, Vector3 current) const;

    static void DeclareFields(FieldList<AnimationTransformCurve>& fields);
};

class AnimationClip : public Asset {
    ENGINE_CLASS(AnimationClip, Asset)

public:
    static void DeclareFields(FieldList<AnimationClip>& fields);

    // Seconds.
    float Length = 0;
    bool Loop = false;
    std::vector<AnimationEvent> Events;
    std::vector<AnimationTransformCurve> Curves;

    struct Checked {
        float length = 0;
        bool loop = false;
        std::vector<AnimationEvent> events;  // by time, then in list order; all within the length
        std::vector<AnimationTransformCurve> curves;
    };
    // Animators keep the form they took, so Changed() never pulls it from under one.
    std::shared_ptr<const Checked> GetChecked() const;
    void Changed() { _checked.reset(); }

    // Written in place in a controller rather than a file of its own.
    bool IsInline() const { return _inline; }
    void SetInline(bool isInline) { _inline = isInline; }

private:
    mutable std::shared_ptr<const Checked> _checked;
    bool _inline = false;
};

template <>
struct JsonCodec<Ref<AnimationClip>> {
    // Clips are assets: a copied field points at the same clip.
    static constexpr bool CopiesByAssignment = true;
    static bool Read(const Json& json, Ref<AnimationClip>& value, ReadContext& context);
    static Json Write(const Ref<AnimationClip>& value, WriteContext& context);
};

}  // namespace engine
