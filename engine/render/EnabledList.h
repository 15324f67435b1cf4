#pragma once
// The enabled components of one class in a runtime, in the order they were enabled: what the
// frame drawer walks instead of searching the scenes. Components add themselves in OnEnable and
// leave in OnDisable (which also runs before they are destroyed), so no entry dangles.
#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

template <class T>
struct EnabledList {
    std::vector<T*> items;

    static std::vector<T*>& Of() { return Runtime::Current().Service<EnabledList<T>>().items; }
    static void Add(T* item) { Of().push_back(item); }
    static void Remove(T* item) {
        auto& list = Of();
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

}  // namespace engine
