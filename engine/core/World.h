#pragma once
// The live components of a runtime in frame order, and the hook delivery rules of
// Component.h. Components are kept in one list per execution order (lower first, set before
// the component is registered), each in creation order, as the frame hub and the delay
// manager need. Each component knows its place, so registering and unregistering take
// constant time; destroyed components leave holes that are closed at the flush point.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;

class World {
public:
    void Register(Component* component, int executionOrder);
    void Unregister(Component* component);
    // Delivers Awake / OnEnable / OnDisable after a change of activity or enabled flag.
    void RefreshState(Component* component);
    void RefreshHierarchy(GameObject& root);

    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // To every registered component that is active and enabled, started or not.
    void SendPause(bool paused);
    void SendFocus(bool focused);
    void SendQuit();
    void Compact();

    std::uint64_t NextCreationOrder() { return ++_creationCounter; }
    std::size_t ComponentCount() const;

private:
    struct Bucket {
        int order;
        std::vector<Component*> components;  // null where one left
        bool holes = false;
    };
    template <class F>
    void ForEachLive(bool startedOnly, F&& call);
    void Insert(Component* component);
    // The index of the list for this execution order, made when missing.
    std::uint32_t BucketFor(int order);

    std::vector<Bucket> _buckets;  // ascending execution order
    // Registered while a pass runs: inserting ahead of the running index would call someone
    // twice, so they join after the pass.
    std::vector<Component*> _pendingInserts;
    int _iterating = 0;
    std::vector<ObjectId> _startQueue;
    std::uint64_t _creationCounter = 0;
    bool _holes = false;
};

}  // namespace engine
