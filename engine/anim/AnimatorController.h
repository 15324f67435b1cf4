#pragma once
// An animator controller: a data asset (class "AnimatorController") describing one layer:
//   "Parameters": [{"Name": "Show", "Type": "Trigger"}, {"Name": "Speed", "Type": "Float", "Default": 1}]
//   "DefaultState": a state name (empty: the first state);  "AnyStateTransitions": [transition]
//   "States": [{"Name", "Speed", "Clip": a clip (AnimationClip.h: a reference, or {"Name", "Length", "Loop",
//       "Events", "Curves"} in place), "Behaviours": [{"class", "fields"}], "Transitions": [transition]}]
//   transition: {"To", "HasExitTime", "ExitTime" (clip lengths), "Conditions": [{"Mode", "Parameter",
//       "Threshold"}]}; modes "If"/"IfNot" (bools, triggers), "Greater"/"Less" (floats, ints),
//       "Equals"/"NotEqual" (ints). Taken when all conditions hold (and the exit time is reached);
//       instantaneous, and it consumes the triggers it tests.
// The graph is built when first used; each fault is one error line and the piece is left out.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorParameters.h"
#include "engine/content/Asset.h"
#include "engine/core/FieldCodec.h"

namespace engine {

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    std::string Parameter;
    float Threshold = 0;

    static void DeclareFields(FieldList<AnimatorCondition>& fields);
};

struct AnimatorStateTransition {
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    // In clip lengths of the state being left.
    float ExitTime = 1;

    static void DeclareFields(FieldList<AnimatorStateTransition>& fields);
};

// A behaviour to instantiate for each animator: its class and its fields, already checked
// (references are kept as handles to the live objects they name).
struct AnimatorStateBehaviour {
    const ClassInfo* Class = nullptr;
    Json Fields = Json::object();

    // For code that builds controllers: fields as in content. Faults are logged; an unknown class
    // or one that is no StateMachineBehaviour gives an entry without a class, which is skipped.
    static AnimatorStateBehaviour Of(std::string_view className, const Json& fields = Json::object());
};

struct AnimatorState {
    std::string Name;
    // Multiplies the animator's own speed; not negative.
    float Speed = 1;
    // None plays as a clip of no length, without events or curves.
    Ref<AnimationClip> Clip;
    std::vector<AnimatorStateBehaviour> Behaviours;
    std::vector<AnimatorStateTransition> Transitions;

    static void DeclareFields(FieldList<AnimatorState>& fields);
};

struct AnimatorControllerParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float DefaultFloat = 0;
    int DefaultInt = 0;
    bool DefaultBool = false;
};

template <>
struct JsonCodec<AnimatorConditionMode> {
    static bool Read(const Json& json, AnimatorConditionMode& value, ReadContext& context);
    static Json Write(const AnimatorConditionMode& value, WriteContext& context);
};
template <>
struct JsonCodec<AnimatorControllerParameter> {
    static bool Read(const Json& json, AnimatorControllerParameter& value, ReadContext& context);
    static Json Write(const AnimatorControllerParameter& value, WriteContext& context);
};
template <>
struct JsonCodec<AnimatorStateBehaviour> {
    static bool Read(const Json& json, AnimatorStateBehaviour& value, ReadContext& context);
    static Json Write(const AnimatorStateBehaviour& value, WriteContext& context);
};

class AnimatorController : public Asset {
    ENGINE_CLASS(AnimatorController, Asset)

public:
    static void DeclareFields(FieldList<AnimatorController>& fields);

    std::vector<AnimatorControllerParameter> Parameters;
    std::string DefaultState;
    std::vector<AnimatorState> States;
    std::vector<AnimatorStateTransition> AnyStateTransitions;

    // The checked form animators play. Animators keep the one they took, so Changed() never
    // pulls a graph from under a running evaluation.
    struct Condition {
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        int nameHash = 0;
        float threshold = 0;
    };
    struct Transition {
        int target = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
    };
    struct State {
        std::string name;
        int fullPathHash = 0;
        int shortNameHash = 0;
        float speed = 1;
        Ref<AnimationClip> clip;  // checked when the graph is built; named after the state when unnamed
        std::vector<AnimatorStateBehaviour> behaviours;
        std::vector<Transition> transitions;
    };
    struct Graph {
        AnimatorParameters parameters;  // with their default values
        int defaultState = -1;          // -1 only when there are no states
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;

        // By short name or full path hash; -1 when absent.
        int FindState(int nameHash) const;
    };

    virtual std::shared_ptr<const Graph> GetGraph() const;
    // After editing the fields of a controller in use: animators that take it from now on get a
    // new graph; those that took it before keep theirs.
    void Changed() { _graph.reset(); }
    // The clip a state of this controller's graph plays (an override controller swaps some).
    virtual AnimationClip* ClipOf(const Graph& graph, int state) const { return graph.states[state].clip.Get(); }
    // Bumped whenever ClipOf may answer differently; animators pick the new clips up on their
    // next evaluation.
    virtual std::uint64_t ClipsSerial() const { return _clipsSerial; }

    static int FullPathHash(std::string_view stateName);

protected:
    void ClipsChanged() { ++_clipsSerial; }

private:
    mutable std::shared_ptr<const Graph> _graph;
    std::uint64_t _clipsSerial = 0;
};

}  // namespace engine
