/*
 * Plays a base controller's graph unchanged and swaps clips by name at the moment a state's clip
 * is asked for. GetGraph hands out the base's graph, ClipOf asks the base for the state's clip and
 * then looks its name up in the overrides, and ClipsSerial tells animators when those answers may
 * have changed. Bases can themselves be overrides, so the lookups walk down the chain, and each
 * walk is first tested for a loop because it would otherwise recurse without end.
 */
#include "engine/anim/AnimatorOverrideController.h"

#include "engine/log/Log.h"
#include "engine/core/FieldCodec.h"

namespace engine {

ENGINE_REGISTER(AnimatorOverrideController);

namespace {
// Deeper chains are taken for a loop; no content nests overrides more than once or twice.
constexpr int MaxChain = 16;

// Follows the base links from one controller towards the innermost one. The depth limit also ends
// a walk caught in a loop that doesn't contain the target. Depth starts at 0, so a chain of 16
// controllers passes and reaching a 17th counts as a loop.
bool LeadsTo(const AnimatorController* from, const AnimatorController* target) {
    const AnimatorController* at = from;
    for (int depth = 0; at != nullptr; ++depth) {
        if (at == target || depth == MaxChain) return true;
        const auto* next = dynamic_cast<const AnimatorOverrideController*>(at);
        at = next != nullptr ? next->BaseController() : nullptr;
    }
    return false;
}
}  // namespace

void AnimationClipOverride::DeclareFields(FieldList<AnimationClipOverride>& fields) {
    fields.Add("Original", &AnimationClipOverride::Original).Add("Override", &AnimationClipOverride::Override);
}

void AnimatorOverrideController::DeclareFields(FieldList<AnimatorOverrideController>& fields) {
    fields.Add("Controller", &AnimatorOverrideController::_controller).Add("Overrides", &AnimatorOverrideController::_overrides);
}

void AnimatorOverrideController::SetBaseController(AnimatorController* controller) {
    if (controller != nullptr && LeadsTo(controller, this)) {
        LogError("AnimatorOverrideController '" + GetName() + "': the controller '" + controller->GetName() +
                 "' leads back to it; the base stays as it was");
        return;
    }
    _controller = controller;
    _reported = false;
    ClipsChanged();
}

const AnimatorController* AnimatorOverrideController::CheckedBase() const {
    const AnimatorController* base = _controller.Get();
    const bool loops = base != nullptr && LeadsTo(base, this);
    if (base != nullptr && !loops) return base;
    // Evaluation can come here repeatedly, so the fault is logged once; a successful
    // SetBaseController arms the message again.
    if (!_reported)
        LogError("AnimatorOverrideController '" + GetName() + "': " +
                 (loops ? std::string("its controller leads back to it") : std::string("there is no controller to override")) +
                 "; its animators play nothing");
    _reported = true;
    return nullptr;
}

std::shared_ptr<const AnimatorController::Graph> AnimatorOverrideController::GetGraph() const {
    if (const AnimatorController* base = CheckedBase()) return base->GetGraph();
    // Callers get a graph without states, whose default state is -1, rather than a null pointer
    // they would have to test for.
    static const auto empty = std::make_shared<const Graph>();
    return empty;
}

AnimationClip* AnimatorOverrideController::ClipOf(const Graph& graph, int state) const {
    const AnimatorController* base = CheckedBase();
    // The base answers first, so inner overrides apply before this one. If the base turns clip A
    // into B, an entry here must name B to take effect; one naming A is not matched for that
    // state.
    AnimationClip* original = base != nullptr ? base->ClipOf(graph, state) : graph.states[state].clip.Get();
    if (original == nullptr) return nullptr;
    for (const AnimationClipOverride& entry : _overrides)
        if (entry.Original == original->GetName() && entry.Override) return entry.Override.Get();
    return original;
}

std::uint64_t AnimatorOverrideController::ClipsSerial() const {
    const AnimatorController* base = _controller.Get();
    const bool chained = base != nullptr && !LeadsTo(base, this);
    // Adding the base's serial makes a SetClip on an inner controller visible to animators that
    // play the outer one.
    return AnimatorController::ClipsSerial() + (chained ? base->ClipsSerial() : 0);
}

AnimationClip* AnimatorOverrideController::GetClip(std::string_view originalName) const {
    for (const AnimationClipOverride& entry : _overrides)
        if (entry.Original == originalName && entry.Override) return entry.Override.Get();
    const AnimatorController* base = _controller.Get();
    if (base == nullptr || LeadsTo(base, this)) return nullptr;
    // Holding the shared pointer keeps the graph alive through the loop, even if the base drops
    // its own.
    const std::shared_ptr<const Graph> graph = base->GetGraph();
    for (int i = 0; i < static_cast<int>(graph->states.size()); ++i) {
        AnimationClip* clip = base->ClipOf(*graph, i);
        if (clip != nullptr && clip->GetName() == originalName) return clip;
    }
    return nullptr;
}

void AnimatorOverrideController::SetClip(std::string_view originalName, AnimationClip* clip) {
    ClipsChanged();
    for (AnimationClipOverride& entry : _overrides) {
        if (entry.Original != originalName) continue;
        // A null clip leaves the entry in place with no override, which the lookups skip, so the
        // original plays again.
        entry.Override = clip;
        return;
    }
    if (clip != nullptr) _overrides.push_back(AnimationClipOverride{std::string(originalName), clip});
}

}  // namespace engine
