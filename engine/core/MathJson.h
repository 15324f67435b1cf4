/*
 * Specialises JsonCodec for the vector, quaternion, colour, box and curve types, giving each a
 * Read and a Write that mirror one another. The flat types list their members as name and address
 * pairs and leave the checking to ReadFloats. Bounds reads its two parts through the Vector3
 * codec, and a curve reads its keys one at a time. Each Read fills local values first and touches
 * the caller's object only once everything has been accepted, so a failure halfway leaves it as it
 * was.
 */
#pragma once
// Content form of the math types, for serialized fields: vectors {"x","y","z","w"}, colours
// {"r","g","b","a"}, quaternions {"x","y","z","w"}, boxes {"center","size"} (vectors), curves
// as an array of keys
// {"time","value","inTangent","outTangent"}. Members left out keep the field's default; a
// member of the wrong type or out of the float range is reported and the field keeps its
// default. They hold no references, so copies assign them. FieldCodec.h includes this header.
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/FieldCodec.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
namespace math_json {

// Reads the named float members of a JSON object into the given slots.
inline bool ReadFloats(const Json& json, std::initializer_list<std::pair<const char*, float*>> members,
                       ReadContext& context) {
    // The comma operator reports the error, discards that call's result and makes the function
    // return false.
    if (!json.is_object()) return context.Error("expected an object"), false;
    // Slots are written as the loop goes, so those before a bad member are already changed when
    // this returns false; callers must pass addresses of scratch values. Names in the JSON that
    // match no member are ignored, and an empty object succeeds without changing anything.
    for (const auto& [name, slot] : members) {
        const auto it = json.find(name);
        if (it == json.end()) continue;
        // The type test comes first so that get<double> never runs on a string or null. A null
        // member is therefore an error, not a member left out. A value such as 1e39 passes here,
        // being finite as a double, but fails the range test below, as a float ends near 3.4e38.
        if (!it->is_number() || !std::isfinite(it->get<double>()))
            return context.Error(std::string("member '") + name + "' must be a finite number"), false;
        // Narrowing a double beyond the float range is undefined, not infinity.
        if (std::abs(it->get<double>()) > static_cast<double>(std::numeric_limits<float>::max()))
            return context.Error(std::string("member '") + name + "' is out of range"), false;
        *slot = it->get<float>();
    }
    return true;
}

}  // namespace math_json

template <>
struct JsonCodec<Vector2> {
    static constexpr bool CopiesByAssignment = true;
    static bool Read(const Json& json, Vector2& v, ReadContext& c) {
        // Starts from the current value so that missing members keep it. With {"x": 5, "y": "no"},
        // r.x is already 5 when y fails, yet v is unchanged.
        Vector2 r = v;
        if (!math_json::ReadFloats(json, {{"x", &r.x}, {"y", &r.y}}, c)) return false;
        v = r;
        return true;
    }
    static Json Write(const Vector2& v, WriteContext&) { return Json{{"x", v.x}, {"y", v.y}}; }
};

// Bounds uses this codec for its centre and size, so it must stay declared above that one, and
// renaming a member here changes the form of boxes too.
template <>
struct JsonCodec<Vector3> {
    static constexpr bool CopiesByAssignment = true;
    static bool Read(const Json& json, Vector3& v, ReadContext& c) {
        Vector3 r = v;
        if (!math_json::ReadFloats(json, {{"x", &r.x}, {"y", &r.y}, {"z", &r.z}}, c)) return false;
        v = r;
        return true;
    }
    static Json Write(const Vector3& v, WriteContext&) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
};

// Takes the same members as a quaternion but stores them as given, all zeros included.
template <>
struct JsonCodec<Vector4> {
    static constexpr bool CopiesByAssignment = true;
    static bool Read(const Json& json, Vector4& v, ReadContext& c) {
        Vector4 r = v;
        if (!math_json::ReadFloats(json, {{"x", &r.x}, {"y", &r.y}, {"z", &r.z}, {"w", &r.w}}, c)) return false;
        v = r;
        return true;
    }
    static Json Write(const Vector4& v, WriteContext&) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}}; }
};

template <>
struct JsonCodec<Quaternion> {
    static constexpr bool CopiesByAssignment = true;
    static bool Read(const Json& json, Quaternion& q, ReadContext& c) {
        Quaternion r = q;
        if (!math_json::ReadFloats(json, {{"x", &r.x}, {"y", &r.y}, {"z", &r.z}, {"w", &r.w}}, c)) return false;
        // Tests the squared length, so anything shorter than about 1e-6 is refused before
        // Normalized would have to scale it up.
        if (Quaternion::Dot(r, r) < 1e-12f) return c.Error("a rotation cannot be the zero quaternion"), false;
        // Content need not be unit length. If q holds (0, 0, 0, 1), {"y": 1} gives (0, 1, 0, 1),
        // stored as about (0, 0.707, 0, 0.707).
        q = r.Normalized();
        return true;
    }
    static Json Write(const Quaternion& q, WriteContext&) { return Json{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}; }
};

template <>
struct JsonCodec<Color> {
    static constexpr bool CopiesByAssignment = true;
    static bool Read(const Json& json, Color& v, ReadContext& c) {
        // Channels are not clamped to 0..1; {"r": 2.5} is kept.
        Color r = v;
        if (!math_json::ReadFloats(json, {{"r", &r.r}, {"g", &r.g}, {"b", &r.b}, {"a", &r.a}}, c)) return false;
        v = r;
        return true;
    }
    static Json Write(const Color& v, WriteContext&) { return Json{{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}}; }
};

template <>
struct JsonCodec<Bounds> {
    static constexpr bool CopiesByAssignment = true;
    static bool Read(const Json& json, Bounds& box, ReadContext& c) {
        if (!json.is_object()) return c.Error("expected an object"), false;
        Vector3 center = box.center;
        Vector3 size = box.Size();
        // The list's element type is deduced from the first pair, which is why only that one
        // spells it out.
        for (auto [name, slot] : {std::pair<const char*, Vector3*>{"center", &center}, {"size", &size}}) {
            const auto it = json.find(name);
            if (it == json.end()) continue;
            ReadContext::PathScope scope(c, name);
            if (!JsonCodec<Vector3>::Read(*it, *slot, c)) return false;
        }
        box = Bounds(center, size);
        return true;
    }
    static Json Write(const Bounds& box, WriteContext& w) {
        return Json{{"center", JsonCodec<Vector3>::Write(box.center, w)}, {"size", JsonCodec<Vector3>::Write(box.Size(), w)}};
    }
};

template <>
struct JsonCodec<AnimationCurve> {
    static constexpr bool CopiesByAssignment = true;
    static bool Read(const Json& json, AnimationCurve& curve, ReadContext& c) {
        if (!json.is_array()) return c.Error("expected a list of keys"), false;
        std::vector<Keyframe> keys;
        for (std::size_t i = 0; i < json.size(); ++i) {
            ReadContext::PathScope scope(c, "[" + std::to_string(i) + "]");
            // Members left out of a key take Keyframe's own defaults, not those of the key the
            // curve held at this index.
            Keyframe key;
            if (!math_json::ReadFloats(json[i],
                                       {{"time", &key.time}, {"value", &key.value}, {"inTangent", &key.inTangent},
                                        {"outTangent", &key.outTangent}},
                                       c))
                return false;
            keys.push_back(key);
        }
        curve.SetKeys(std::move(keys));
        return true;
    }
    static Json Write(const AnimationCurve& curve, WriteContext&) {
        // Made an array explicitly so that a curve without keys is written as [] and not null,
        // which Read would reject.
        Json keys = Json::array();
        for (const Keyframe& k : curve.Keys())
            keys.push_back(Json{{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
        return keys;
    }
};

}  // namespace engine
