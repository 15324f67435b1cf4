#pragma once
// A float curve over time made of keys joined by cubic Hermite segments; used as tween eases
// and editor-made shapes. Outside the keys the curve holds the first or last value. An
// infinite tangent on either end of a segment makes that segment a step holding its first
// value. Keys are kept sorted by time.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1); a flat key when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: the usual smooth ease.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return _keys; }
    void SetKeys(std::vector<Keyframe> keys);
    // Inserts after keys of the same time; returns the new key's index.
    int AddKey(const Keyframe& key);
    int Length() const { return static_cast<int>(_keys.size()); }

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
