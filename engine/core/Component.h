#pragma once
// Components live on one GameObject, are created by GameObject::AddComponent or by content,
// and receive the frame hooks below. Hook rules (all on the main thread):
// - Awake: once, when the component first becomes part of an active hierarchy (at once when
//   added to or instantiated on an active object, else at first activation).
// - OnEnable / OnDisable: whenever "active in hierarchy and enabled" changes; OnDisable also
//   runs before destruction.
// - Start: once, in the first-frame phase after the component first became active and enabled.
// - Update / LateUpdate / FixedUpdate: every frame or physics step while active and enabled
//   (after Start), in creation order.
// Components of templates (assets) never receive hooks.
#include <cstdint>

#include "engine/core/ClassInfo.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
    ENGINE_CLASS(Component, Object)

public:
    GameObject* GetGameObject() const { return _gameObject; }
    Transform& GetTransform() const;
    template <class T>
    T* GetComponent() const;

    // Plain components are always enabled; Behaviour adds the switch.
    bool GetEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }
    std::uint64_t CreationOrder() const { return _creationOrder; }

    // Lower runs earlier within every phase; read once, when the component is registered.
    virtual int ExecutionOrder() const { return 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Once content has set every field of the file the component was read from, before any
    // other hook: fills what the editor would have filled (a missing reference taken from the
    // object's own components). Not called for components added or copied at run time.
    virtual void OnValidate() {}

protected:
    void OnDestroyNow() override;

private:
    friend class GameObject;
    friend class World;
    friend class Scheduler;
    static constexpr std::uint32_t NotInWorld = 0xffffffffu;
    GameObject* _gameObject = nullptr;
    std::uint64_t _creationOrder = 0;
    // Its place in the world's lists (NotInWorld while not registered), kept by World.
    std::uint32_t _worldIndex = NotInWorld;
    std::uint32_t _worldBucket = 0;
    int _worldOrder = 0;
    bool _worldPending = false;
    int _hostedRoutines = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledState = false;  // OnEnable delivered and OnDisable not yet
    bool _startQueued = false;
};

// A component with an editor-visible enabled switch; the base of program components.
class Behaviour : public Component {
    ENGINE_CLASS(Behaviour, Component)

public:
    static void DeclareFields(FieldList<Behaviour>& fields);
};

}  // namespace engine
