#include "engine/core/Object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/ClassInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// A Transform lives and dies with its GameObject; destroying it alone would leave the object
// without its first component.
bool RefuseLoneTransform(const Object* object) {
    if (!object->GetClass().IsA(Transform::StaticClass())) return false;
    const GameObject* owner = static_cast<const Transform*>(object)->GetGameObject();
    if (owner == nullptr || owner->IsBeingDestroyed()) return false;
    LogError("Can't destroy the Transform of " + owner->GetName() + " on its own; destroy the GameObject instead");
    return true;
}
}  // namespace

const ClassInfo& Object::StaticClass() {
    static const ClassInfo info = ClassInfo::MakeRoot();
    return info;
}

const ClassInfo& Object::GetClass() const { return StaticClass(); }

void Object::DeclareFields(FieldList<Object>&) {}

void Object::Destroy(Object* object) {
    if (object == nullptr || !object->IsAlive() || object->IsBeingDestroyed()) return;
    if (RefuseLoneTransform(object)) return;
    CurrentObjects().QueueDestroy(object);
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (object == nullptr || !object->IsAlive()) return;
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    if (RefuseLoneTransform(object)) return;
    Runtime::Current().DestroyLater(object->GetInstanceId(), delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr || !object->IsAlive()) return;
    if (RefuseLoneTransform(object)) return;
    CurrentObjects().DestroyNow(object);
}

ObjectTable& CurrentObjects() { return Runtime::Current().Objects(); }

ObjectTable::ObjectTable() { _slots.emplace_back(); }

ObjectTable::~ObjectTable() { Clear(); }

Object* ObjectTable::Adopt(std::unique_ptr<Object> object) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    object->_id = ObjectId{index, slot.generation};
    slot.object = std::move(object);
    ++_live;
    return slot.object.get();
}

void ObjectTable::QueueDestroy(Object* object) {
    if (object->_destroyQueued) return;
    object->_destroyQueued = true;
    _pending.push_back(object->_id);
}

void ObjectTable::DestroyNow(Object* object) {
    // A hook that destroys its own object (or an ancestor) again must not re-enter: the second
    // pass would repeat hooks and free the object under the first.
    if (object == nullptr || !object->_alive || object->_destroying) return;
    const ObjectId id = object->_id;
    // Hooks run while the object still resolves, so Refs to it read live inside them.
    object->_destroying = true;
    object->OnDestroyNow();
    Object* again = Resolve(id);
    if (again != nullptr) again->_destroying = false;
    if (again == nullptr) return;
    again->_alive = false;
    Slot& slot = _slots[id.index];
    std::unique_ptr<Object> doomed = std::move(slot.object);
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    _free.push_back(id.index);
    --_live;
    doomed.reset();
}

void ObjectTable::Flush() {
    while (!_pending.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(_pending);
        for (ObjectId id : batch)
            if (Object* object = Resolve(id)) DestroyNow(object);
    }
}

void ObjectTable::Clear() {
    if (_clearing) return;
    _clearing = true;
    // No hooks at teardown: free children before owners is not needed, as nothing runs.
    for (Slot& slot : _slots)
        if (slot.object) slot.object->_alive = false;
    for (Slot& slot : _slots) slot.object.reset();
    _slots.clear();
    _slots.emplace_back();
    _free.clear();
    _pending.clear();
    _live = 0;
    _clearing = false;
}

}  // namespace engine
