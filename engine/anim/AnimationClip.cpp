/*
 * Reads and writes clips as references or as objects in place, and turns their raw fields into the
 * corrected form that animators play. GetChecked copies the raw fields, repairs what it can, sorts
 * the events, drops empty curves and caches the result until Changed clears it. The raw fields
 * themselves stay as loaded, so writing a clip gives back what was read and not the repaired
 * values.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/content/ObjectFields.h"
#include "engine/log/Log.h"
#include "engine/core/FieldCodec.h"

namespace engine {

ENGINE_REGISTER(AnimationClip);

namespace {
// The order must match AnimationCurveProperty, because both codec directions use the index as the
// enum value: "Rotation" at index 1 reads as Rotation.
constexpr std::array<std::string_view, 3> PropertyNames = {"Position", "Rotation", "Scale"};
}  // namespace

bool JsonCodec<AnimationCurveProperty>::Read(const Json& json, AnimationCurveProperty& value, ReadContext& context) {
    for (std::size_t i = 0; i < PropertyNames.size(); ++i) {
        if (json != PropertyNames[i]) continue;
        value = static_cast<AnimationCurveProperty>(i);
        return true;
    }
    context.Error("expected \"Position\", \"Rotation\" or \"Scale\"");
    return false;
}

Json JsonCodec<AnimationCurveProperty>::Write(const AnimationCurveProperty& value, WriteContext&) {
    return std::string(PropertyNames[static_cast<std::size_t>(value)]);
}

void AnimationTransformCurve::DeclareFields(FieldList<AnimationTransformCurve>& fields) {
    fields.Add("Path", &AnimationTransformCurve::Path)
        .Add("Property", &AnimationTransformCurve::Property)
        .Add("X", &AnimationTransformCurve::X)
        .Add("Y", &AnimationTransformCurve::Y)
        .Add("Z", &AnimationTransformCurve::Z);
}

// With keys on Y alone and a current value of (1, 2, 3), the result is 1, the Y curve at that
// time, and 3.
Vector3 AnimationTransformCurve::Sample(float time, Vector3 current) const {
    const auto axis = [time](const AnimationCurve& curve, float kept) { return curve.Length() == 0 ? kept : curve.Evaluate(time); };
    return {axis(X, current.x), axis(Y, current.y), axis(Z, current.z)};
}

void AnimationClip::DeclareFields(FieldList<AnimationClip>& fields) {
    fields.Add("Length", &AnimationClip::Length)
        .Add("Loop", &AnimationClip::Loop)
        .Add("Events", &AnimationClip::Events)
        .Add("Curves", &AnimationClip::Curves);
}

// A second call returns the same shared object, so field edits stay unseen until Changed is
// called. Those who hold the older form keep it alive through their own pointer.
std::shared_ptr<const AnimationClip::Checked> AnimationClip::GetChecked() const {
    if (_checked) return _checked;
    const std::string who = "AnimationClip '" + GetName() + "': ";
    auto checked = std::make_shared<Checked>();
    checked->length = Length;
    // Written as a negated comparison so that a NaN length is caught as well as a negative one.
    if (!(Length >= 0)) {
        LogError(who + "the length " + std::to_string(Length) + " is negative; 0 is used");
        checked->length = 0;
    }
    checked->loop = Loop;
    checked->events = Events;
    for (AnimationEvent& event : checked->events) {
        if (event.Time >= 0 && event.Time <= checked->length) continue;
        LogError(who + "the event '" + event.FunctionName + "' at " + std::to_string(event.Time) +
                 " s lies outside the clip; it is moved to the nearest end");
        // NaN is handled apart because clamp would hand it back, and the sort below needs times
        // that compare properly. In a 0.8 s clip an event at 1.2 moves to 0.8.
        event.Time = std::isnan(event.Time) ? 0.0f : std::clamp(event.Time, 0.0f, checked->length);
    }
    // Stable, so events with equal times keep their list order. Sorting follows the clamping
    // because that changes times.
    std::stable_sort(checked->events.begin(), checked->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
    for (const AnimationTransformCurve& curve : Curves) {
        if (curve.X.Length() + curve.Y.Length() + curve.Z.Length() == 0) {
            LogError(who + "the curve on '" + curve.Path + "' has no keys; it is left out");
            continue;
        }
        checked->curves.push_back(curve);
    }
    _checked = std::move(checked);
    return _checked;
}

// The keys "guid", "ref" or "handle" mark a reference; an object without them becomes a new inline
// clip. The value is null after a failed reference, but a faulty inline clip is still assigned
// while false is returned.
bool JsonCodec<Ref<AnimationClip>>::Read(const Json& json, Ref<AnimationClip>& value, ReadContext& context) {
    value = nullptr;
    const bool reference = json.is_null() || (json.is_object() && (json.contains("guid") || json.contains("ref") || json.contains("handle")));
    if (reference) {
        Object* object = ReadReference(json, context);
        // A JSON null is a valid empty reference, so it succeeds; a reference that resolves to
        // nothing fails.
        if (object == nullptr) return json.is_null();
        if (!object->GetClass().IsA(AnimationClip::StaticClass())) {
            context.Error("expected a reference to AnimationClip, got " + object->GetClass().Name());
            return false;
        }
        value = static_cast<AnimationClip*>(object);
        return true;
    }
    if (!json.is_object()) {
        context.Error("expected a clip: a reference or {\"Name\", \"Length\", \"Loop\", \"Events\", \"Curves\"}");
        return false;
    }
    auto* clip = CurrentObjects().Create<AnimationClip>();
    clip->SetInline(true);
    Json fields = json;
    bool ok = true;
    if (const auto name = fields.find("Name"); name != fields.end()) {
        ReadContext::PathScope scope(context, "Name");
        std::string text;
        ok = ReadValue(*name, text, context);
        clip->SetName(std::move(text));
        // "Name" goes to SetName and is not among the fields declared for the clip, so it is taken
        // out of the copy before the field reader sees it.
        fields.erase("Name");
    }
    // The call stands before "&& ok" so that the fields are read, and their errors reported, even
    // when the name was faulty.
    ok = ReadObjectFields(*clip, fields, context) && ok;
    value = clip;
    return ok;
}

// Mirrors Read: an inline clip is written whole with its name put back, while null and asset clips
// go out as references.
Json JsonCodec<Ref<AnimationClip>>::Write(const Ref<AnimationClip>& value, WriteContext& context) {
    const AnimationClip* clip = value.Get();
    if (clip == nullptr || !clip->IsInline()) return context.EncodeRef(clip);
    Json json = WriteObjectFields(*clip, context);
    json["Name"] = clip->GetName();
    return json;
}

}  // namespace engine
