#pragma once
// Plays an AnimatorController on its object: one layer, no blending. Each active and enabled
// animator is evaluated once per frame at the end of the update phase, on scaled time
// (UnscaledTime: real time) times Speed() and the state's speed: the default state is entered
// when none plays, at most one transition is taken (any-state ones first), then the clip
// advances, writes its curves to the bones it names (found by path when the clip is taken; a
// missing one is a warning) and fires the events it passes in time order (at 0 on the first
// advance, at the end when reached, every round of a loop up to 16 rounds per evaluation).
// The root curves (empty path) also give the root's velocity over that advance. Callbacks may
// change the animator: a state change asked for during a change follows it, and an evaluation
// stops once a callback changed its state or destroyed it; a throw is logged. Enabling (the
// first time too) rebinds: controller defaults, no state. Disabling leaves the state without
// exit callbacks. Rebind then Evaluate(0) poses the default state at its start. Tests drive it
// directly through Evaluate, Play, FireEvent and FireNamedEvent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/AnimatorParameters.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <>
struct JsonCodec<AnimatorUpdateMode> {
    static bool Read(const Json& json, AnimatorUpdateMode& value, ReadContext& context);
    static Json Write(const AnimatorUpdateMode& value, WriteContext& context);
};

class Animator : public Behaviour {
    ENGINE_CLASS(Animator, Behaviour)

public:
    static void DeclareFields(FieldList<Animator>& fields);
    static int StringToHash(std::string_view name) { return AnimatorParameters::StringToHash(name); }

    AnimatorController* RuntimeAnimatorController() const { return _controller.Get(); }
    // Takes the controller at once on a live animator: new behaviour instances, then a rebind.
    void SetRuntimeAnimatorController(AnimatorController* controller);
    AnimatorUpdateMode UpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
    // Playback speed, not negative.
    float Speed() const { return _speed; }
    void SetSpeed(float speed);

    // Kept for content and skins; our clips address bones by path and do not read it.
    Avatar* GetAvatar() const { return _avatar.Get(); }
    void SetAvatar(Avatar* avatar) { _avatar = avatar; }

    // How fast the root curves moved the animated object over the last evaluation, in its
    // parent's space (the world for a root object): units per second, and radians per second
    // about an axis as rigid bodies take it. Zero without root curves or without time.
    Vector3 GetVelocity() const { return _velocity; }
    Vector3 GetAngularVelocity() const { return _angularVelocity; }

    AnimatorParameters& Parameters() { return _parameters; }
    const AnimatorParameters& Parameters() const { return _parameters; }
    void SetFloat(std::string_view name, float value) { _parameters.SetFloat(name, value); }
    void SetFloat(int nameHash, float value) { _parameters.SetFloat(nameHash, value); }
    float GetFloat(std::string_view name) const { return _parameters.GetFloat(name); }
    float GetFloat(int nameHash) const { return _parameters.GetFloat(nameHash); }
    void SetInteger(std::string_view name, int value) { _parameters.SetInteger(name, value); }
    void SetInteger(int nameHash, int value) { _parameters.SetInteger(nameHash, value); }
    int GetInteger(std::string_view name) const { return _parameters.GetInteger(name); }
    int GetInteger(int nameHash) const { return _parameters.GetInteger(nameHash); }
    void SetBool(std::string_view name, bool value) { _parameters.SetBool(name, value); }
    void SetBool(int nameHash, bool value) { _parameters.SetBool(nameHash, value); }
    bool GetBool(std::string_view name) const { return _parameters.GetBool(name); }
    bool GetBool(int nameHash) const { return _parameters.GetBool(nameHash); }
    void SetTrigger(std::string_view name) { _parameters.SetTrigger(name); }
    void SetTrigger(int nameHash) { _parameters.SetTrigger(nameHash); }
    void ResetTrigger(std::string_view name) { _parameters.ResetTrigger(name); }
    void ResetTrigger(int nameHash) { _parameters.ResetTrigger(nameHash); }

    // All zero while no state plays.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex = 0) const;
    bool HasState(int layerIndex, int stateNameHash) const;
    // Switches at once (exit callbacks of the state left, then enter callbacks); an unknown
    // state is a warning. By name or full path ("Base Layer.Name"), or by either's hash.
    void Play(std::string_view stateName) { Play(StringToHash(stateName)); }
    void Play(int stateNameHash);
    void Rebind();
    // One evaluation as the frame loop runs it, with this many seconds of the animator's clock.
    void Evaluate(float deltaTime);
    // Hands an event to the receivers on this object, as a clip does.
    void FireEvent(const AnimationEvent& animationEvent);
    // An "OnEvent" event carrying the key.
    void FireEvent(std::string_view key);
    // A method-style event ("OnAttack") with no parameters.
    void FireNamedEvent(std::string_view functionName);
    // The clip the current state plays (after overrides); null when none.
    AnimationClip* GetCurrentClip() const;
    // The seconds the frame loop would evaluate with in this frame.
    float FrameDeltaTime() const;

    // The behaviour instances of every state that are a T, in state order.
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> result;
        for (const auto& list : _behaviours)
            for (const Ref<StateMachineBehaviour>& behaviour : list)
                if (T* typed = dynamic_cast<T*>(behaviour.Get())) result.push_back(typed);
        return result;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    using Graph = AnimatorController::Graph;

    void Bind();
    void Unbind();
    void ChangeState(int target, bool exitFirst);
    bool RunStateChange(const Ref<Animator>& self, int target, bool exitFirst);
    const AnimatorController::Transition* FindTransition() const;
    bool Holds(const AnimatorController::Transition& transition) const;
    void Advance(const Ref<Animator>& self, float deltaTime);
    void RefreshClips();
    const AnimationClip::Checked* ClipData(int state) const;
    void ApplyCurves(double from, double to, float deltaTime);
    void BindBones();
    float NormalizedTime() const;
    AnimatorStateInfo StateInfo(int state) const;

    Ref<AnimatorController> _controller;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    Ref<Avatar> _avatar;
    float _speed = 1;

    std::shared_ptr<const Graph> _graph;
    AnimatorParameters _parameters;
    std::vector<std::vector<Ref<StateMachineBehaviour>>> _behaviours;  // per state of the graph
    struct PlayedClip {
        Ref<AnimationClip> clip;
        std::shared_ptr<const AnimationClip::Checked> data;
    };
    std::vector<PlayedClip> _clips;  // per state of the graph
    std::uint64_t _clipsSerial = 0;
    // The bones of the curves of the clip last sampled, parallel to its curves.
    const AnimationClip::Checked* _boundClip = nullptr;
    std::vector<Ref<Transform>> _bones;
    Vector3 _velocity;
    Vector3 _angularVelocity;
    int _state = -1;
    double _stateTime = 0;  // seconds played in the state
    bool _stateAdvanced = false;
    // Bumped by every state change, rebind and controller change, so callbacks that made one
    // are noticed by the code that called them.
    std::uint64_t _serial = 0;
    bool _changing = false;
    std::optional<int> _queuedStateHash;
    bool _awake = false;
};

}  // namespace engine
