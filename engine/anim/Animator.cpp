/*
 * Plays a controller's state graph on a game object. Once per frame the runner calls Evaluate on
 * each active animator, which enters the default state if there is none, takes at most one
 * transition, then advances time, poses the bones and fires the events passed. Behaviour callbacks
 * and event receivers may play another state, swap the controller or destroy the animator in the
 * middle of this. So code that calls out holds a Ref to itself and compares _serial, which grows
 * with each rebind and state change, before it touches members again.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ObjectFields.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

ENGINE_REGISTER(Animator);

namespace {

// A looping clip far shorter than a frame would otherwise fire its events without bound.
constexpr long MaxRoundsPerEvaluation = 16;
// Behaviours that keep asking for another state from their enter callbacks.
constexpr int MaxChainedStateChanges = 16;

// Evaluates every live animator once per frame, in the order they woke up.
class AnimatorRunner {
public:
    // Takes the Animators frame slot when the service is built; the hook captures this, so the
    // runner must stay at its address.
    AnimatorRunner() {
        Runtime::Current().SetFrameHook(FrameSlot::Animators, [this] { Tick(); });
    }
    void Add(Animator* animator) { _animators.emplace_back(animator); }

private:
    void Tick() {
        // Animators that wake up during the pass are first evaluated in the next frame.
        const std::size_t count = _animators.size();
        bool holes = false;
        // Goes by index because a callback may wake an animator, and the Add that follows can
        // reallocate the vector.
        for (std::size_t i = 0; i < count; ++i) {
            Animator* animator = _animators[i].Get();
            if (animator == nullptr) {
                holes = true;
                continue;
            }
            // Disabled animators are skipped but stay in the list, so they continue in their old
            // place once enabled again.
            if (animator->IsActiveAndEnabled()) animator->Evaluate(animator->FrameDeltaTime());
        }
        // Erasing waits until the pass is over, since removing entries earlier would shift the
        // indexes still to be visited.
        if (holes) std::erase_if(_animators, [](const Ref<Animator>& animator) { return animator.IsEmpty(); });
    }

    std::vector<Ref<Animator>> _animators;
};

// The checked fields of a behaviour hold references as handles to live objects.
class BehaviourFieldsContext final : public ReadContext {
public:
    explicit BehaviourFieldsContext(const std::string& owner) { file = "Animator on '" + owner + "'"; }
    // Behaviour fields are read outside any file with local objects, so a local id is an error
    // here; guids go through the asset database.
    Object* ResolveLocal(const std::string& localId) override {
        Error("no local object '" + localId + "'");
        return nullptr;
    }
    Object* ResolveGuid(const std::string& guid) override {
        return Runtime::Current().Service<AssetDatabase>().ResolveReference(guid, *this);
    }
};

// `what` names the callback, and is only asked for when it failed.
template <class Call, class What>
void Guarded(What&& what, Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        LogException(what() + " failed: " + error.what());
    } catch (...) {
        LogException(what() + " failed");
    }
}

}  // namespace

bool JsonCodec<AnimatorUpdateMode>::Read(const Json& json, AnimatorUpdateMode& value, ReadContext& context) {
    if (json == "Normal") {
        value = AnimatorUpdateMode::Normal;
        return true;
    }
    if (json == "UnscaledTime") {
        value = AnimatorUpdateMode::UnscaledTime;
        return true;
    }
    context.Error("expected \"Normal\" or \"UnscaledTime\"");
    return false;
}

Json JsonCodec<AnimatorUpdateMode>::Write(const AnimatorUpdateMode& value, WriteContext&) {
    return value == AnimatorUpdateMode::UnscaledTime ? "UnscaledTime" : "Normal";
}

void Animator::DeclareFields(FieldList<Animator>& fields) {
    fields.Add("controller", &Animator::_controller).Add("updateMode", &Animator::_updateMode).Add("avatar", &Animator::_avatar);
}

// Binds the graph but enters no state; the default state and its OnStateEnter wait for the first
// Evaluate.
void Animator::Awake() {
    _awake = true;
    Runtime::Current().Service<AnimatorRunner>().Add(this);
    Bind();
}

// Enabling starts over: parameters return to the graph's defaults and the next Evaluate enters the
// default state.
void Animator::OnEnable() { Rebind(); }

void Animator::OnDestroy() { Unbind(); }

// Before Awake the controller is only stored, and Awake binds it. Afterwards the old behaviours
// and state are dropped without OnStateExit.
void Animator::SetRuntimeAnimatorController(AnimatorController* controller) {
    _controller = controller;
    if (!_awake) return;
    Bind();
    Rebind();
}

void Animator::SetSpeed(float speed) {
    // The negated comparison also rejects NaN. Zero is allowed and holds the animation still.
    if (!(speed >= 0) || std::isinf(speed)) {
        LogError("Animator on '" + GetName() + "': the speed " + std::to_string(speed) + " is not a finite non-negative number; it stays " +
                 std::to_string(_speed));
        return;
    }
    _speed = speed;
}

// Builds this animator's own copy of what may change during play: parameter values and behaviour
// objects. The graph itself is shared and read only. Without a controller everything stays
// unbound, and the state queries answer with empty values.
void Animator::Bind() {
    Unbind();
    AnimatorController* controller = _controller.Get();
    if (controller == nullptr) return;
    _graph = controller->GetGraph();
    _parameters = _graph->parameters;
    RefreshClips();
    BehaviourFieldsContext context(GetName());
    // _behaviours and _clips run parallel to the graph's states, so a state index is valid in all
    // three.
    _behaviours.resize(_graph->states.size());
    for (std::size_t i = 0; i < _graph->states.size(); ++i) {
        for (const AnimatorStateBehaviour& entry : _graph->states[i].behaviours) {
            Object* made = CurrentObjects().Adopt(entry.Class->Create());
            made->SetName(entry.Class->Name());
            // Prefixes field errors with the state and class name, so a message leads to the right
            // behaviour in the controller.
            ReadContext::PathScope scope(context, _graph->states[i].name + "." + entry.Class->Name());
            ReadObjectFields(*made, entry.Fields, context);
            // The cast is unchecked, so an entry's Class must derive from StateMachineBehaviour.
            _behaviours[i].emplace_back(static_cast<StateMachineBehaviour*>(made));
        }
    }
}

void Animator::Unbind() {
    // Tells a state change or event loop further up the stack that its binding is gone, so it
    // stops.
    ++_serial;
    // Deferred: one of these may be running the callback that led here.
    for (const auto& list : _behaviours)
        for (const Ref<StateMachineBehaviour>& behaviour : list) Object::Destroy(behaviour.Get());
    _behaviours.clear();
    _clips.clear();
    _boundClip = nullptr;
    _bones.clear();
    _graph.reset();
    _parameters = AnimatorParameters{};
    _state = -1;
    _stateTime = 0;
    _stateAdvanced = false;
    _queuedStateHash.reset();
}

// Resets the playback but keeps the graph, clips and behaviour objects. No exit callbacks run, and
// a queued Play is forgotten.
void Animator::Rebind() {
    ++_serial;
    if (_graph) _parameters = _graph->parameters;
    _velocity = {};
    _angularVelocity = {};
    _state = -1;
    _stateTime = 0;
    _stateAdvanced = false;
    _queuedStateHash.reset();
}

float Animator::FrameDeltaTime() const {
    const Time& time = Runtime::Current().GetTime();
    return _updateMode == AnimatorUpdateMode::UnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
}

AnimatorStateInfo Animator::StateInfo(int state) const {
    if (!_graph || state < 0) return {};
    const AnimatorController::State& source = _graph->states[state];
    AnimatorStateInfo info;
    info.FullPathHash = source.fullPathHash;
    info.ShortNameHash = source.shortNameHash;
    // Only the current state has a running time; another state reports 0.
    info.NormalizedTime = state == _state ? NormalizedTime() : 0;
    const AnimationClip::Checked* clip = ClipData(state);
    info.Length = clip != nullptr ? clip->length : 0;
    info.Speed = source.speed;
    info.Loop = clip != nullptr && clip->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layerIndex*/) const { return StateInfo(_state); }

bool Animator::HasState(int layerIndex, int stateNameHash) const {
    return layerIndex == 0 && _graph && _graph->FindState(stateNameHash) >= 0;
}

// Counts whole rounds and is not wrapped: a looping 0.8 s clip played for 2 s gives 2.5. A state
// without a clip or length reports 0 until its first advance and 1 after it, so exit times up to 1
// can still be met.
float Animator::NormalizedTime() const {
    if (_state < 0) return 0;
    const AnimationClip::Checked* clip = ClipData(_state);
    const float length = clip != nullptr ? clip->length : 0;
    if (length <= 0) return _stateAdvanced ? 1.0f : 0.0f;
    return static_cast<float>(_stateTime / length);
}

// Outside a state change the switch happens at once, with its exit and enter callbacks run before
// Play returns. Playing the current state restarts it.
void Animator::Play(int stateNameHash) {
    if (!_graph || _graph->states.empty()) {
        LogWarning("Animator on '" + GetName() + "': Play: there is no controller with states to play");
        return;
    }
    const int target = _graph->FindState(stateNameHash);
    if (target < 0) {
        LogWarning("Animator on '" + GetName() + "': Play: no state with the hash " + std::to_string(stateNameHash));
        return;
    }
    if (_changing) {
        // Called from a behaviour callback, so the request waits for the running change to finish;
        // a later one replaces it.
        _queuedStateHash = stateNameHash;
        return;
    }
    ChangeState(target, true);
}

// Runs one change and then those that callbacks queued meanwhile. If entering A calls Play for B,
// round 1 enters A and round 2 exits A and enters B. _changing stays true throughout, which makes
// Play queue and Evaluate return instead of nesting.
void Animator::ChangeState(int target, bool exitFirst) {
    const Ref<Animator> self(this);
    _changing = true;
    _queuedStateHash.reset();
    int next = target;
    for (int round = 1;; ++round) {
        // Only a destroyed animator ends the method here. After a rebind the loop goes on, because
        // the callback may also have queued a state of the new graph.
        if (!RunStateChange(self, next, exitFirst) && !self) return;
        if (!_queuedStateHash || !_graph) break;
        next = _graph->FindState(*_queuedStateHash);
        _queuedStateHash.reset();
        // Play checked the state against the graph of its time; a callback may have changed it.
        if (next < 0) break;
        exitFirst = true;
        // Sixteen changes have been made by now; the request for a seventeenth is dropped and the
        // animator stays in the state it reached.
        if (round == MaxChainedStateChanges) {
            LogError("Animator on '" + GetName() + "': state behaviours keep asking for other states; the change to '" +
                     _graph->states[next].name + "' is dropped");
            break;
        }
    }
    _changing = false;
    _queuedStateHash.reset();
}

// False when a callback destroyed the animator (then nothing of it may be touched) or changed
// its binding.
bool Animator::RunStateChange(const Ref<Animator>& self, int target, bool exitFirst) {
    // Bind, Unbind and Rebind raise the number too, so a difference after a callback means _state
    // and _behaviours are no longer those this change works on.
    const std::uint64_t serial = ++_serial;
    // A copy: the animator may be gone when a failure is reported.
    const std::string owner = GetName();
    if (exitFirst && _state >= 0) {
        const AnimatorStateInfo info = StateInfo(_state);
        // The list is copied because a callback may rebind, which clears _behaviours while it is
        // being walked. The refs turn null for behaviours destroyed meanwhile.
        const std::vector<Ref<StateMachineBehaviour>> behaviours = _behaviours[_state];
        for (const Ref<StateMachineBehaviour>& behaviour : behaviours) {
            if (StateMachineBehaviour* live = behaviour.Get())
                Guarded([&] { return "Animator on '" + owner + "': OnStateExit of " + live->GetName(); },
                        [&] { live->OnStateExit(*this, info, 0); });
            if (!self || _serial != serial) return false;
        }
    }
    // Switched between the two loops: exit callbacks still see the old state with its final time,
    // enter callbacks see the new one at time 0.
    _state = target;
    _stateTime = 0;
    _stateAdvanced = false;
    const AnimatorStateInfo info = StateInfo(_state);
    const std::vector<Ref<StateMachineBehaviour>> behaviours = _behaviours[_state];
    for (const Ref<StateMachineBehaviour>& behaviour : behaviours) {
        if (StateMachineBehaviour* live = behaviour.Get())
            Guarded([&] { return "Animator on '" + owner + "': OnStateEnter of " + live->GetName(); },
                    [&] { live->OnStateEnter(*this, info, 0); });
        if (!self || _serial != serial) return false;
    }
    return true;
}

// True when the exit time is reached and every condition holds; with neither, it holds at once. An
// exit time of 0.75 on a 0.8 s clip is met from 0.6 s on, and in a loop it stays met in later
// rounds, since the normalized time keeps growing.
bool Animator::Holds(const AnimatorController::Transition& transition) const {
    if (transition.hasExitTime && NormalizedTime() < transition.exitTime) return false;
    using Mode = AnimatorConditionMode;
    using Type = AnimatorParameterType;
    for (const AnimatorController::Condition& c : transition.conditions) {
        bool holds = false;
        switch (c.mode) {
            case Mode::If:
            case Mode::IfNot: {
                // Reading a trigger leaves it set, so a transition that fails on another condition
                // does not use it up.
                const bool set = c.type == Type::Trigger ? _parameters.IsTriggerSet(c.nameHash) : _parameters.GetBool(c.nameHash);
                // If needs a set value and IfNot an unset one: for IfNot with false, both sides
                // are false and the condition holds.
                holds = (c.mode == Mode::If) == set;
                break;
            }
            case Mode::Greater:
            case Mode::Less: {
                const float value = c.type == Type::Float ? _parameters.GetFloat(c.nameHash)
                                                          : static_cast<float>(_parameters.GetInteger(c.nameHash));
                holds = c.mode == Mode::Greater ? value > c.threshold : value < c.threshold;
                break;
            }
            case Mode::Equals:
            case Mode::NotEqual: {
                const bool equal = static_cast<float>(_parameters.GetInteger(c.nameHash)) == c.threshold;
                holds = (c.mode == Mode::Equals) == equal;
                break;
            }
        }
        if (!holds) return false;
    }
    return true;
}

// Order decides: any-state transitions come before the state's own, and the first that holds in
// each list wins. Needs a graph and a current state.
const AnimatorController::Transition* Animator::FindTransition() const {
    for (const AnimatorController::Transition& transition : _graph->anyStateTransitions)
        if (Holds(transition)) return &transition;
    for (const AnimatorController::Transition& transition : _graph->states[_state].transitions)
        if (Holds(transition)) return &transition;
    return nullptr;
}

void Animator::Evaluate(float deltaTime) {
    // An evaluation asked for from inside a state change would see half a change.
    if (!_graph || _graph->states.empty() || _changing) return;
    const Ref<Animator> self(this);
    // Picks up clips swapped in the controller before any exit time is tested against their
    // length.
    if (const AnimatorController* controller = _controller.Get(); controller != nullptr && controller->ClipsSerial() != _clipsSerial)
        RefreshClips();
    if (_state < 0) {
        ChangeState(_graph->defaultState, false);
        // An enter callback may have destroyed, unbound or rebound the animator; this evaluation
        // then ends, and the next one starts from the default state.
        if (!self || !_graph || _state < 0) return;
    }
    if (const AnimatorController::Transition* transition = FindTransition()) {
        // Copied first, because the transition lies inside the graph, which a callback in
        // ChangeState may release.
        const int target = transition->target;
        // Only the chosen transition's If triggers are used up, and before the change, so a
        // trigger that a callback sets again counts for the next evaluation.
        for (const AnimatorController::Condition& c : transition->conditions)
            if (c.type == AnimatorParameterType::Trigger && c.mode == AnimatorConditionMode::If) _parameters.ConsumeTrigger(c.nameHash);
        ChangeState(target, true);
        if (!self || !_graph || _state < 0) return;
    }
    Advance(self, deltaTime);
}

// Moves the state's time, poses the bones and then fires the events in between, so receivers see
// the new pose and time. The graph and clip are held locally against callbacks that rebind.
void Animator::Advance(const Ref<Animator>& self, float deltaTime) {
    const std::shared_ptr<const Graph> graph = _graph;
    const AnimatorController::State& state = graph->states[_state];
    double step = static_cast<double>(deltaTime) * _speed * state.speed;
    // A negative, NaN or infinite step becomes 0, so time does not run backwards or become
    // unusable.
    if (!(step > 0) || std::isinf(step)) step = 0;
    const double from = _stateTime;
    const double to = from + step;
    const bool first = !_stateAdvanced;
    _stateTime = to;
    _stateAdvanced = true;
    // Held: a callback below may swap the clips.
    const std::shared_ptr<const AnimationClip::Checked> clip = _clips[_state].data;
    ApplyCurves(from, to, deltaTime);
    if (clip == nullptr || clip->events.empty()) return;

    std::vector<const AnimationEvent*> due;
    // The start is excluded and the end included, so an event on the border of two steps fires
    // once. The first advance includes the start, otherwise events at time 0 would be missed.
    const auto passes = [&](double time, bool includeFrom) { return (includeFrom ? time >= from : time > from) && time <= to; };
    const double length = clip->length;
    if (length <= 0) {
        // A clip without length has no span to pass through, so its events all fire once, on the
        // first advance.
        if (first)
            for (const AnimationEvent& event : clip->events) due.push_back(&event);
    } else if (!clip->loop) {
        for (const AnimationEvent& event : clip->events)
            if (passes(event.Time, first)) due.push_back(&event);
    } else {
        // Tests each event once per round touched. With length 0.8, an event at 0.2 and a step
        // from 0.7 to 1.9, rounds 0 to 2 give 0.2, 1.0 and 1.8, of which the last two fire.
        long round = static_cast<long>(std::floor(from / length));
        const long lastRound = static_cast<long>(std::floor(to / length));
        // Keeps the latest rounds: from round 0 to round 100 it starts at 85, which leaves 16.
        if (lastRound - round >= MaxRoundsPerEvaluation) round = lastRound - MaxRoundsPerEvaluation + 1;
        for (; round <= lastRound; ++round)
            for (const AnimationEvent& event : clip->events)
                if (passes(static_cast<double>(round) * length + event.Time, first && round == 0)) due.push_back(&event);
    }

    const std::uint64_t serial = _serial;
    for (const AnimationEvent* event : due) {
        FireEvent(*event);
        // A receiver that plays another state or rebinds also raises _serial, and the rest of the
        // old clip's due events are dropped.
        if (!self || _serial != serial) return;
    }
}

void Animator::FireEvent(const AnimationEvent& animationEvent) {
    GameObject* object = GetGameObject();
    if (object == nullptr) return;
    const std::string owner = object->GetName();
    // Refs are collected first, since a receiver may remove or destroy components while the event
    // is being handed out.
    std::vector<Ref<IAnimationEventReceiver>> receivers;
    for (IAnimationEventReceiver* receiver : object->GetComponents<IAnimationEventReceiver>()) receivers.emplace_back(receiver);
    bool taken = false;
    for (const Ref<IAnimationEventReceiver>& receiver : receivers) {
        IAnimationEventReceiver* live = receiver.Get();
        if (live == nullptr) continue;
        Guarded([&] { return "Animation event '" + animationEvent.FunctionName + "' on '" + owner + "'"; },
                [&] { taken = live->OnAnimationEvent(animationEvent) || taken; });
    }
    // `this` may be gone by now: only locals below.
    if (!taken)
        LogWarning("Animation event '" + animationEvent.FunctionName + "' (\"" + animationEvent.StringParameter + "\") on '" + owner +
                   "' has no receiver");
}

// The key travels as the string parameter, while the function name stays at its default,
// "OnEvent".
void Animator::FireEvent(std::string_view key) {
    AnimationEvent event;
    event.StringParameter = std::string(key);
    FireEvent(event);
}

void Animator::FireNamedEvent(std::string_view functionName) {
    AnimationEvent event;
    event.FunctionName = std::string(functionName);
    FireEvent(event);
}

// Brings _clips in line with the controller and notes its serial, so Evaluate calls this again
// only after a change. If the controller is gone, the states keep the clips they had.
void Animator::RefreshClips() {
    const AnimatorController* controller = _controller.Get();
    if (controller != nullptr) _clipsSerial = controller->ClipsSerial();
    if (!_graph) return;
    _clips.resize(_graph->states.size());
    for (std::size_t i = 0; i < _clips.size(); ++i) {
        AnimationClip* clip = controller != nullptr ? controller->ClipOf(*_graph, static_cast<int>(i)) : _clips[i].clip.Get();
        // The same clip keeps the checked form already taken, so a later Changed on the asset does
        // not alter what is playing.
        if (clip == _clips[i].clip.Get() && _clips[i].data) continue;
        _clips[i].clip = clip;
        _clips[i].data = clip != nullptr ? clip->GetChecked() : nullptr;
    }
}

const AnimationClip::Checked* Animator::ClipData(int state) const {
    return state >= 0 && static_cast<std::size_t>(state) < _clips.size() ? _clips[state].data.get() : nullptr;
}

AnimationClip* Animator::GetCurrentClip() const {
    return _state >= 0 && static_cast<std::size_t>(_state) < _clips.size() ? _clips[_state].clip.Get() : nullptr;
}

namespace {

// Walks one name per turn: "Hips/Spine" finds "Hips" below the root, then "Spine" below that. An
// empty path gives the root, and a missing child gives null.
Transform* FindByPath(Transform& root, std::string_view path) {
    Transform* at = &root;
    while (at != nullptr && !path.empty()) {
        const std::size_t slash = path.find('/');
        at = at->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

// A clip's seconds played, as a time on the clip.
float ClipTime(const AnimationClip::Checked& clip, double played) {
    if (clip.length <= 0) return 0;
    if (!clip.loop) return static_cast<float>(std::min(played, static_cast<double>(clip.length)));
    return static_cast<float>(std::fmod(played, static_cast<double>(clip.length)));
}

// The curve's value with every finished round of a loop added, so a difference over a wrap is
// the distance travelled rather than a jump back to the start.
Vector3 Travelled(const AnimationTransformCurve& curve, const AnimationClip::Checked& clip, double played) {
    const Vector3 at = curve.Sample(ClipTime(clip, played), {});
    if (!clip.loop || clip.length <= 0) return at;
    const double rounds = std::floor(played / clip.length);
    return at + (curve.Sample(clip.length, {}) - curve.Sample(0, {})) * static_cast<float>(rounds);
}

// Radians per second about an axis, for the turn from `from` to `to` in `seconds`.
Vector3 AngularVelocityOf(Quaternion from, Quaternion to, float seconds) {
    Quaternion turn = (to * from.Conjugate()).Normalized();
    // A quaternion and its negative are the same rotation; a non-negative w picks the shorter way
    // round.
    if (turn.w < 0) turn = {-turn.x, -turn.y, -turn.z, -turn.w};
    // Rounding can push w slightly past 1, where acos would give NaN.
    const float half = std::acos(std::clamp(turn.w, -1.0f, 1.0f));
    const float sine = std::sin(half);
    if (sine < 1e-6f) return {};
    const float rate = 2 * half / seconds / sine;
    return {turn.x * rate, turn.y * rate, turn.z * rate};
}

}  // namespace

void Animator::BindBones() {
    const AnimationClip::Checked* clip = ClipData(_state);
    _boundClip = clip;
    _bones.clear();
    if (clip == nullptr) return;
    const AnimationClip* asset = _clips[_state].clip.Get();
    for (const AnimationTransformCurve& curve : clip->curves) {
        Transform* bone = FindByPath(GetTransform(), curve.Path);
        if (bone == nullptr)
            LogWarning("Animator on '" + GetName() + "': the clip '" + (asset != nullptr ? asset->GetName() : std::string()) +
                       "' animates '" + curve.Path + "', which is not below it");
        // A missing bone is stored as an empty ref so that _bones keeps the same indexes as the
        // clip's curves.
        _bones.emplace_back(bone);
    }
}

void Animator::ApplyCurves(double from, double to, float deltaTime) {
    // Cleared on each call, so the velocities drop to zero when no curve moves the animator's own
    // object in this step.
    _velocity = {};
    _angularVelocity = {};
    const AnimationClip::Checked* clip = ClipData(_state);
    // Paths are looked up again only when the checked clip differs, not each frame; a missing bone
    // is therefore warned about once per binding.
    if (clip != _boundClip) BindBones();
    if (clip == nullptr) return;
    const float time = ClipTime(*clip, to);
    for (std::size_t i = 0; i < clip->curves.size(); ++i) {
        const AnimationTransformCurve& curve = clip->curves[i];
        Transform* bone = _bones[i].Get();
        if (bone == nullptr) continue;
        switch (curve.Property) {
            case AnimationCurveProperty::Position: bone->SetLocalPosition(curve.Sample(time, bone->GetLocalPosition())); break;
            case AnimationCurveProperty::Rotation: bone->SetLocalEulerAngles(curve.Sample(time, bone->GetLocalEulerAngles())); break;
            case AnimationCurveProperty::Scale: bone->SetLocalScale(curve.Sample(time, bone->GetLocalScale())); break;
        }
        // Velocities come only from curves on the animator's own object, and only when time really
        // moved, which also keeps the divisions below from meeting zero.
        if (!curve.Path.empty() || !(deltaTime > 0) || to <= from) continue;
        const Vector3 start = Travelled(curve, *clip, from);
        const Vector3 end = Travelled(curve, *clip, to);
        if (curve.Property == AnimationCurveProperty::Position) _velocity = (end - start) / deltaTime;
        if (curve.Property == AnimationCurveProperty::Rotation)
            _angularVelocity = AngularVelocityOf(Quaternion::Euler(start), Quaternion::Euler(end), deltaTime);
    }
}

}  // namespace engine
