#pragma once
// One pool: the component on the "<key>Pool" object under the pool manager. It keeps its own
// hidden, inactive copy of the template (made without running any of the template's hooks)
// and a first-in first-out queue of free instances, which are inactive children of the pool
// object. A taken instance belongs to its taker until returned. The pool never hands out an
// instance that is destroyed or queued for destruction (also through an ancestor): such
// entries are dropped when met. Returning an instance that is already free is refused with
// an error line, so one instance can never be handed to two takers.
// Each take gets a lease number (LeaseOf), with which a holder that returns an instance later
// can tell whether the instance is still its own or was returned and taken again meanwhile.
// A pool is keyed by a name, so two templates with one clean name would share it: the first
// template that asks for it is its template, and another live template that asks is reported
// once (it is served copies of the first).
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

class ObjectsPool : public engine::Behaviour {
    ENGINE_CLASS(ObjectsPool, engine::Behaviour)

public:
    // Takes the oldest free instance, or makes a new one when none is free; it is still
    // inactive under the pool. Null only when the pool has no live copy to make one from.
    engine::GameObject* AvailableObject();
    // AvailableObject, activated and parented to root keeping its world placement.
    engine::GameObject* GetAvailableObject(engine::Transform* root);
    // Free instances that are still usable.
    int AvailableObjectsCount();

    // Makes the pool's hidden copy of the template (replacing an earlier one).
    void Initialize(const engine::GameObject& templateObject);
    // Pre-warms: with whenEmpty and free instances present nothing happens; otherwise count
    // new instances are added to the queue.
    void Initialize(int count, bool whenEmpty);
    // Appends to the queue, deactivates, parents to the pool keeping the world placement and
    // resets the local scale to the copy's.
    void ReturnObject(engine::GameObject* instance);
    // A new inactive instance under root named with the pool's key; queued when
    // shouldAddInAvailable, else it counts as taken.
    engine::GameObject* CreateObject(engine::Transform* root, bool shouldAddInAvailable);

    // The lease of the take that holds the instance now; 0 when it is free or unknown here.
    std::uint64_t LeaseOf(const engine::GameObject& instance) const;
    bool IsFree(const engine::GameObject& instance) const;
    // The hidden copy; null before Initialize or once destroyed.
    engine::GameObject* TargetObject() const { return _targetObject.Get(); }
    // The template that asked first; null for a pool made by a return until a template asks,
    // and once that template is destroyed (then the next one to ask becomes it).
    const engine::GameObject* Template() const { return _template.Get(); }
    // Called for every template that asks for this pool: adopts it, or reports one line naming
    // both when it is a different live template (once per such template).
    void AcceptTemplate(const engine::GameObject& templateObject);
    // The hidden copy or one of the pool's instances.
    bool Holds(const engine::GameObject& object) const;

    // Alive and not queued for destruction, itself and every ancestor.
    static bool IsUsable(const engine::GameObject& instance);

private:
    struct InstanceState {
        bool free = false;
        std::uint64_t lease = 0;
    };

    void MarkTaken(const engine::GameObject& instance);
    void PruneUnusable();
    void ForgetDeadStates();

    engine::Ref<engine::GameObject> _targetObject;
    engine::Ref<const engine::GameObject> _template;
    std::vector<engine::ObjectId> _reportedTemplates;
    std::string _key;
    std::deque<engine::Ref<engine::GameObject>> _availableObjects;
    std::unordered_map<std::uint64_t, InstanceState> _states;
    std::uint64_t _lastLease = 0;
    std::size_t _forgetAt = 64;
};
