/*
 * Turns the authored data of an animator controller, read from JSON or filled in by code, into the
 * graph that animators play. The JSON codecs check one entry at a time: its keys, its types and
 * the class it names. GetGraph then runs a GraphBuilder, which checks how the entries refer to
 * each other, replaces names by hashes and state indices, and logs and leaves out or corrects what
 * doesn't fit. The result is kept in _graph and handed out as shared const data, so later calls
 * get the same graph without another build. Faults of JSON entries go to the ReadContext, faults
 * found while building go to the log under the controller's name.
 */
#include "engine/anim/AnimatorController.h"

#include <array>
#include <optional>
#include <string_view>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ObjectFields.h"
#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

ENGINE_REGISTER(AnimatorController);

namespace {

// Indexed by the numeric value of AnimatorConditionMode, and the reader casts the index back, so
// the order here must follow the enum. A mode added in the middle of only one of the two would
// silently change what content means.
constexpr std::array<std::string_view, 6> ConditionModeNames = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
constexpr std::array<AnimatorParameterType, 4> ParameterTypes = {AnimatorParameterType::Float, AnimatorParameterType::Int,
                                                                AnimatorParameterType::Bool, AnimatorParameterType::Trigger};

// Takes both the fixed array of modes and a vector of type names. The separator depends on whether
// text is still empty, so {"If", "IfNot"} gives "If", "IfNot" with the quotes and no leading
// comma.
std::string QuotedNames(const auto& names) {
    std::string text;
    for (std::string_view name : names) text += (text.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    return text;
}

// Equality is limited to Int, so a Float can be tested with Greater or Less but not with Equals.
// The return after the switch covers a value outside the enum, which then fits no type.
bool ModeFitsType(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    return false;
}

// References in fields given by code resolve to assets only: there is no file of local ids.
class CodeFieldsContext final : public ReadContext {
public:
    // Stands in for a file name, since the fields come from a call and not from a content file.
    CodeFieldsContext() { file = "AnimatorStateBehaviour"; }
    Object* ResolveLocal(const std::string& localId) override {
        Error("no local object '" + localId + "' outside a content file");
        return nullptr;
    }
    Object* ResolveGuid(const std::string& guid) override {
        return Runtime::Current().Service<AssetDatabase>().ResolveReference(guid, *this);
    }
};

// Fills one empty graph from one controller; a faulty entry costs that entry and not the whole
// build. It keeps references to both and pointers into the controller's States, so it must not
// outlive them and States must not change while it runs.
class GraphBuilder {
public:
    GraphBuilder(const AnimatorController& controller, AnimatorController::Graph& graph)
        : _controller(controller), _graph(graph), _who("AnimatorController '" + controller.GetName() + "': ") {}

    // The order matters: transitions store the index of their target state and the type of the
    // parameters they test, so parameters and states have to be complete first. That also lets a
    // state lead to one declared after it.
    void Build() {
        AddParameters();
        AddStates();
        // Parameters are already in the graph at this point and stay there. The return also
        // protects PickDefaultState, which reads states.front().
        if (_graph.states.empty()) {
            Error("has no states; its animators play nothing");
            return;
        }
        PickDefaultState();
        for (std::size_t i = 0; i < _graph.states.size(); ++i) {
            // Goes through _sources because i counts the states that were kept. With States "",
            // "Idle", "Run" the unnamed one is dropped, so graph state 0 is "Idle" while States[0]
            // is not.
            const AnimatorState& source = *_sources[i];
            // Kept transitions stay in the order they were authored, and one that is left out
            // leaves no gap.
            for (const AnimatorStateTransition& transition : source.Transitions)
                if (auto made = MakeTransition(transition, "state '" + source.Name + "'"))
                    _graph.states[i].transitions.push_back(std::move(*made));
        }
        for (const AnimatorStateTransition& transition : _controller.AnyStateTransitions)
            if (auto made = MakeTransition(transition, "any state"))
                _graph.anyStateTransitions.push_back(std::move(*made));
    }

private:
    void Error(const std::string& text) const { LogError(_who + text); }

    void AddParameters() {
        for (const AnimatorControllerParameter& parameter : _controller.Parameters) {
            if (parameter.Name.empty()) {
                Error("a parameter without a name is left out");
                continue;
            }
            // Parameters are told apart by hash, so two names with the same hash count as one.
            // MakeTransition relies on this: at most one parameter can match a condition.
            if (_graph.parameters.HasParameter(AnimatorParameters::StringToHash(parameter.Name))) {
                Error("the parameter '" + parameter.Name + "' is declared twice; the first one counts");
                continue;
            }
            _graph.parameters.AddParameter(parameter.Name, parameter.Type);
            switch (parameter.Type) {
                case AnimatorParameterType::Float: _graph.parameters.SetFloat(parameter.Name, parameter.DefaultFloat); break;
                case AnimatorParameterType::Int: _graph.parameters.SetInteger(parameter.Name, parameter.DefaultInt); break;
                case AnimatorParameterType::Bool: _graph.parameters.SetBool(parameter.Name, parameter.DefaultBool); break;
                // A trigger has no default to copy, so it keeps the value AddParameter gives it.
                case AnimatorParameterType::Trigger: break;
            }
        }
    }

    void AddStates() {
        for (const AnimatorState& source : _controller.States) {
            if (source.Name.empty()) {
                Error("a state without a name is left out");
                continue;
            }
            const int hash = AnimatorParameters::StringToHash(source.Name);
            // FindState looks at short names and full paths, so after "Idle" a second "Idle" is
            // refused, and so is a state literally named "Base Layer.Idle".
            if (_graph.FindState(hash) >= 0) {
                Error("the state '" + source.Name + "' is declared twice; the first one counts");
                continue;
            }
            AnimatorController::State state;
            state.name = source.Name;
            state.shortNameHash = hash;
            state.fullPathHash = AnimatorController::FullPathHash(source.Name);
            state.speed = source.Speed;
            // Written as a negated comparison so that NaN, which fails every ordered comparison,
            // is replaced as well. A speed of 0 passes and is kept.
            if (!(state.speed >= 0)) {
                Error("state '" + source.Name + "': the speed is negative; 1 is used");
                state.speed = 1;
            }
            state.clip = source.Clip;
            if (AnimationClip* clip = state.clip.Get()) {
                // This changes the clip itself, not a copy in the graph: when two states use the
                // same unnamed clip, it takes the name of the first. It comes before GetChecked so
                // that the clip already has its name when it is checked.
                if (clip->GetName().empty()) clip->SetName(source.Name);
                // Faults of the clip are reported with the controller's, once.
                clip->GetChecked();
            }
            for (const AnimatorStateBehaviour& behaviour : source.Behaviours) {
                // Entries without a class were reported when they were read.
                if (behaviour.Class == nullptr) continue;
                // The JSON reader makes the same test; it is repeated here for entries that were
                // filled in another way, before the class reaches the graph.
                if (behaviour.Class->IsAbstract() || !behaviour.Class->IsA(StateMachineBehaviour::StaticClass())) {
                    Error("state '" + source.Name + "': " + behaviour.Class->Name() + " can't be a state behaviour; it is left out");
                    continue;
                }
                state.behaviours.push_back(behaviour);
            }
            // Both lists grow together and only here, after the last continue of the outer loop,
            // which keeps their indices equal.
            _graph.states.push_back(std::move(state));
            _sources.push_back(&source);
        }
    }

    void PickDefaultState() {
        // The first kept state is the fallback, both when no default is named and when the name is
        // unknown. Only the second case is logged.
        _graph.defaultState = 0;
        if (_controller.DefaultState.empty()) return;
        const int found = _graph.FindState(AnimatorParameters::StringToHash(_controller.DefaultState));
        if (found < 0) {
            Error("the default state '" + _controller.DefaultState + "' does not exist; '" + _graph.states.front().name +
                  "' is used");
            return;
        }
        _graph.defaultState = found;
    }

    // Returns nothing when the transition can't be used, after logging why. The name in To is
    // looked up by hash, so "Run" and "Base Layer.Run" lead to the same state.
    std::optional<AnimatorController::Transition> MakeTransition(const AnimatorStateTransition& source, const std::string& from) {
        const std::string where = from + ": the transition to '" + source.To + "'";
        AnimatorController::Transition transition;
        transition.target = _graph.FindState(AnimatorParameters::StringToHash(source.To));
        if (source.To.empty() || transition.target < 0) {
            Error(where + " names no state of this controller; it is left out");
            return std::nullopt;
        }
        // Such a transition would have nothing to wait for, so it is refused instead of being
        // taken as soon as its state is entered.
        if (source.Conditions.empty() && !source.HasExitTime) {
            Error(where + " has neither conditions nor an exit time; it is left out");
            return std::nullopt;
        }
        transition.hasExitTime = source.HasExitTime;
        transition.exitTime = source.ExitTime;
        if (transition.exitTime < 0) {
            Error(where + " has a negative exit time; 0 is used");
            transition.exitTime = 0;
        }
        for (const AnimatorCondition& condition : source.Conditions) {
            const int hash = AnimatorParameters::StringToHash(condition.Parameter);
            const AnimatorParameterInfo* parameter = nullptr;
            for (const AnimatorParameterInfo& info : _graph.parameters.Parameters())
                if (info.nameHash == hash) parameter = &info;
            // One bad condition drops the whole transition. Skipping just the condition would
            // leave a transition with fewer tests than were written, possibly none.
            if (parameter == nullptr) {
                Error(where + " tests the unknown parameter '" + condition.Parameter + "'; it is left out");
                return std::nullopt;
            }
            if (!ModeFitsType(condition.Mode, parameter->type)) {
                Error(where + ": the mode \"" + std::string(ConditionModeNames[static_cast<int>(condition.Mode)]) +
                      "\" can't test the " + std::string(AnimatorParameterTypeName(parameter->type)) + " '" +
                      condition.Parameter + "'; the transition is left out");
                return std::nullopt;
            }
            // The parameter's type is stored beside its hash, so a condition can be evaluated
            // without looking the type up again. Threshold is copied for If and IfNot too, where a
            // Bool or Trigger is tested.
            transition.conditions.push_back(
                AnimatorController::Condition{condition.Mode, parameter->type, hash, condition.Threshold});
        }
        return transition;
    }

    const AnimatorController& _controller;
    AnimatorController::Graph& _graph;
    std::string _who;
    // Holds pointers to elements of the controller's States, not copies; growing or clearing that
    // vector would leave them dangling.
    std::vector<const AnimatorState*> _sources;  // parallel to _graph.states
};

}  // namespace

void AnimatorCondition::DeclareFields(FieldList<AnimatorCondition>& fields) {
    fields.Add("Mode", &AnimatorCondition::Mode)
        .Add("Parameter", &AnimatorCondition::Parameter)
        .Add("Threshold", &AnimatorCondition::Threshold);
}

void AnimatorStateTransition::DeclareFields(FieldList<AnimatorStateTransition>& fields) {
    fields.Add("To", &AnimatorStateTransition::To)
        .Add("Conditions", &AnimatorStateTransition::Conditions)
        .Add("HasExitTime", &AnimatorStateTransition::HasExitTime)
        .Add("ExitTime", &AnimatorStateTransition::ExitTime);
}

void AnimatorState::DeclareFields(FieldList<AnimatorState>& fields) {
    fields.Add("Name", &AnimatorState::Name)
        .Add("Speed", &AnimatorState::Speed)
        .Add("Clip", &AnimatorState::Clip)
        .Add("Behaviours", &AnimatorState::Behaviours)
        .Add("Transitions", &AnimatorState::Transitions);
}

// The authored fields are declared here; _graph is not, because GetGraph derives it from them.
void AnimatorController::DeclareFields(FieldList<AnimatorController>& fields) {
    fields.Add("Parameters", &AnimatorController::Parameters)
        .Add("DefaultState", &AnimatorController::DefaultState)
        .Add("States", &AnimatorController::States)
        .Add("AnyStateTransitions", &AnimatorController::AnyStateTransitions);
}

// The match is exact, including case. A value that isn't a string falls through to the same error,
// and value is left untouched on failure.
bool JsonCodec<AnimatorConditionMode>::Read(const Json& json, AnimatorConditionMode& value, ReadContext& context) {
    if (json.is_string()) {
        const std::string text = json.get<std::string>();
        for (std::size_t i = 0; i < ConditionModeNames.size(); ++i) {
            if (ConditionModeNames[i] != text) continue;
            value = static_cast<AnimatorConditionMode>(i);
            return true;
        }
    }
    context.Error("expected one of " + QuotedNames(ConditionModeNames));
    return false;
}

Json JsonCodec<AnimatorConditionMode>::Write(const AnimatorConditionMode& value, WriteContext&) {
    return std::string(ConditionModeNames[static_cast<int>(value)]);
}

// Reads the type before the default, whatever the order of the keys in the JSON, because the type
// decides which member the default goes to: {"Name": "Speed", "Type": "Float", "Default": 1.5}
// sets DefaultFloat to 1.5. A missing name or type returns early and leaves value as it was; after
// other faults value is still filled in and the result is false.
bool JsonCodec<AnimatorControllerParameter>::Read(const Json& json, AnimatorControllerParameter& value, ReadContext& context) {
    if (!json.is_object()) {
        context.Error("expected a parameter {\"Name\": ..., \"Type\": ..., \"Default\": ...}");
        return false;
    }
    AnimatorControllerParameter result;
    bool ok = true;
    // An unknown key makes the result false but doesn't stop the reading, so further faults of the
    // same parameter are reported in one go.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() == "Name" || it.key() == "Type" || it.key() == "Default") continue;
        ReadContext::PathScope scope(context, it.key());
        context.Error("unknown field");
        ok = false;
    }
    if (const auto name = json.find("Name"); name != json.end()) {
        ReadContext::PathScope scope(context, "Name");
        // ReadValue stands left of && so that it runs, and reports its own faults, even when ok is
        // already false.
        ok = ReadValue(*name, result.Name, context) && ok;
    }
    if (result.Name.empty()) {
        context.Error("a parameter needs a name");
        return false;
    }
    {
        // The scope ends with this block, so that errors about the default are not placed under
        // "Type".
        ReadContext::PathScope scope(context, "Type");
        const auto type = json.find("Type");
        bool known = false;
        if (type != json.end() && type->is_string()) {
            for (AnimatorParameterType candidate : ParameterTypes) {
                if (AnimatorParameterTypeName(candidate) != type->get<std::string>()) continue;
                result.Type = candidate;
                known = true;
            }
        }
        if (!known) {
            std::vector<std::string_view> names;
            for (AnimatorParameterType candidate : ParameterTypes) names.push_back(AnimatorParameterTypeName(candidate));
            context.Error("expected one of " + QuotedNames(names));
            return false;
        }
    }
    if (const auto defaultValue = json.find("Default"); defaultValue != json.end()) {
        ReadContext::PathScope scope(context, "Default");
        switch (result.Type) {
            case AnimatorParameterType::Float: ok = ReadValue(*defaultValue, result.DefaultFloat, context) && ok; break;
            case AnimatorParameterType::Int: ok = ReadValue(*defaultValue, result.DefaultInt, context) && ok; break;
            case AnimatorParameterType::Bool: ok = ReadValue(*defaultValue, result.DefaultBool, context) && ok; break;
            case AnimatorParameterType::Trigger:
                context.Error("a trigger has no default value");
                ok = false;
                break;
        }
    }
    value = std::move(result);
    return ok;
}

Json JsonCodec<AnimatorControllerParameter>::Write(const AnimatorControllerParameter& value, WriteContext&) {
    Json json{{"Name", value.Name}, {"Type", std::string(AnimatorParameterTypeName(value.Type))}};
    switch (value.Type) {
        case AnimatorParameterType::Float: json["Default"] = value.DefaultFloat; break;
        case AnimatorParameterType::Int: json["Default"] = value.DefaultInt; break;
        case AnimatorParameterType::Bool: json["Default"] = value.DefaultBool; break;
        // No "Default" is written for a trigger, since Read refuses one.
        case AnimatorParameterType::Trigger: break;
    }
    return json;
}

bool JsonCodec<AnimatorStateBehaviour>::Read(const Json& json, AnimatorStateBehaviour& value, ReadContext& context) {
    // Cleared first, so an entry that fails before its class is accepted ends up with a null
    // Class, which AddStates skips.
    value = AnimatorStateBehaviour{};
    // The order of the tests matters: the key must be known to exist before json, which is const,
    // is indexed with it.
    if (!json.is_object() || !json.contains("class") || !json["class"].is_string()) {
        context.Error("expected a behaviour {\"class\": name, \"fields\": {...}}");
        return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() == "class" || it.key() == "fields") continue;
        ReadContext::PathScope scope(context, it.key());
        context.Error("unknown field");
    }
    const std::string className = json["class"].get<std::string>();
    const ClassInfo* type = ClassRegistry::Find(className);
    if (type == nullptr || !type->IsA(StateMachineBehaviour::StaticClass()) || type->IsAbstract()) {
        // The null test comes first because the other two messages depend on type being a real
        // class.
        context.Error(type == nullptr ? "unknown class '" + className + "'"
                      : type->IsAbstract() ? "the class '" + className + "' can't be created"
                                           : "the class '" + className + "' is no StateMachineBehaviour");
        return false;
    }
    // Read into a scratch instance now, so that faults are reported once, with the file and the
    // field; animators copy the checked fields later without a word.
    Object* scratch = CurrentObjects().Adopt(type->Create());
    bool ok = true;
    if (const auto fields = json.find("fields"); fields != json.end()) {
        ReadContext::PathScope scope(context, "fields");
        // A fault in a field doesn't stop the rest: the class and whatever the scratch instance
        // holds are still stored, and only the result says that something was wrong.
        ok = ReadObjectFields(*scratch, *fields, context);
    }
    WriteContext writer;
    value.Class = type;
    // Fields is written back from the instance and not copied from the input, so it has the form
    // the field writer produces for this class.
    value.Fields = WriteObjectFields(*scratch, writer);
    // The scratch instance was adopted by the current object store and is not needed after its
    // fields were written, so it is destroyed here on the one path that creates it.
    Object::DestroyImmediate(scratch);
    return ok;
}

Json JsonCodec<AnimatorStateBehaviour>::Write(const AnimatorStateBehaviour& value, WriteContext&) {
    if (value.Class == nullptr) return nullptr;
    return Json{{"class", value.Class->FullName()}, {"fields", value.Fields}};
}

// Wraps its arguments in the JSON form and runs the normal reader, so code gets the same checks as
// content. The reader's result is dropped: faults are reported through the context, and an
// unusable class shows as a null Class in the returned entry.
AnimatorStateBehaviour AnimatorStateBehaviour::Of(std::string_view className, const Json& fields) {
    CodeFieldsContext context;
    AnimatorStateBehaviour result;
    JsonCodec<AnimatorStateBehaviour>::Read(Json{{"class", std::string(className)}, {"fields", fields}}, result, context);
    return result;
}

// Returns an index into the graph's states, which can differ from the position in the controller's
// States, or -1 when there is no match. The scan goes in order, so the first match wins.
int AnimatorController::Graph::FindState(int nameHash) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == nameHash || states[i].fullPathHash == nameHash) return static_cast<int>(i);
    return -1;
}

// The prefix is the fixed layer name: "Idle" is hashed as "Base Layer.Idle". FindState compares
// with this hash, so a change of the prefix changes which full paths are found.
int AnimatorController::FullPathHash(std::string_view stateName) {
    return AnimatorParameters::StringToHash("Base Layer." + std::string(stateName));
}

std::shared_ptr<const AnimatorController::Graph> AnimatorController::GetGraph() const {
    // While _graph is set, the authored fields are not read again, so changes made to them after
    // the first call don't show in the returned graph.
    if (_graph) return _graph;
    auto graph = std::make_shared<Graph>();
    GraphBuilder(*this, *graph).Build();
    // Stored only after Build has finished, so a half-filled graph isn't kept if the build throws.
    // A graph with faults is kept too, which means its errors are logged once and not on each
    // call.
    _graph = std::move(graph);
    return _graph;
}

}  // namespace engine
