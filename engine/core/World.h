#pragma once
// The live components of a runtime in frame order, and the hook delivery rules of
// Component.h. Lists keep creation order; a component's ExecutionOrder (set before it is
// registered, lower first) moves a whole class ahead, as the frame hub and the delay manager
// need. Destroyed components leave holes that are compacted at the flush point.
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
    void SendPause(bool paused);
    void SendFocus(bool focused);
    void SendQuit();
    void Compact();

    std::uint64_t NextCreationOrder() { return ++_creationCounter; }
    std::size_t ComponentCount() const { return _components.size(); }

private:
    struct Slot {
        Component* component;
        int order;
    };
    template <class F>
    void ForEachLive(F&& call);
    void Insert(Slot slot);

    std::vector<Slot> _components;
    std::vector<Slot> _pendingInserts;
    int _iterating = 0;
    std::vector<ObjectId> _startQueue;
    std::uint64_t _creationCounter = 0;
    bool _holes = false;
};

}  // namespace engine
