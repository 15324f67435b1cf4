#include "engine/core/Object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/ClassInfo.h"
#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool PoolObjects = false;
#else
constexpr bool PoolObjects = true;
#endif

// Size classes of 16 bytes up to 512; larger objects use the general allocator. Blocks are
// carved from slabs that are never given back, and each thread keeps its own lists (objects
// live on the main thread; plain data, so reaching the lists costs no guard).
constexpr std::size_t BlockStep = 16;
constexpr std::size_t SizeClasses = 512 / BlockStep + 1;
constexpr std::size_t SlabBytes = 64 * 1024;
struct FreeBlock {
    FreeBlock* next;
};
thread_local FreeBlock* t_freeBlocks[SizeClasses] = {};

std::size_t SizeClassOf(std::size_t size) { return (size + BlockStep - 1) / BlockStep; }

void Refill(std::size_t sizeClass) {
    const std::size_t blockBytes = sizeClass * BlockStep;
    char* slab = static_cast<char*>(::operator new(SlabBytes));
    FreeBlock*& head = t_freeBlocks[sizeClass];
    for (std::size_t offset = 0; offset + blockBytes <= SlabBytes; offset += blockBytes) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + offset);
        block->next = head;
        head = block;
    }
}
}  // namespace

void* Object::operator new(std::size_t size) {
    const std::size_t sizeClass = SizeClassOf(size);
    if (!PoolObjects || sizeClass >= SizeClasses) return ::operator new(size);
    if (t_freeBlocks[sizeClass] == nullptr) Refill(sizeClass);
    FreeBlock* block = t_freeBlocks[sizeClass];
    t_freeBlocks[sizeClass] = block->next;
    return block;
}

void Object::operator delete(void* pointer, std::size_t size) noexcept {
    if (pointer == nullptr) return;
    const std::size_t sizeClass = SizeClassOf(size);
    if (!PoolObjects || sizeClass >= SizeClasses) {
        ::operator delete(pointer);
        return;
    }
    auto* block = static_cast<FreeBlock*>(pointer);
    block->next = t_freeBlocks[sizeClass];
    t_freeBlocks[sizeClass] = block;
}

const ClassInfo& Object::StaticClass() {
    static const ClassInfo info = ClassInfo::MakeRoot();
    return info;
}

const ClassInfo& Object::GetClass() const { return StaticClass(); }

void Object::DeclareFields(FieldList<Object>&) {}

void Object::Destroy(Object* object) {
    if (object == nullptr || !object->IsAlive() || object->IsBeingDestroyed()) return;
    if (object->RefusesDestroyAlone()) return;
    CurrentObjects().QueueDestroy(object);
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (object == nullptr || !object->IsAlive()) return;
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    if (object->RefusesDestroyAlone()) return;
    Runtime::Current().DestroyLater(object->GetInstanceId(), delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr || !object->IsAlive()) return;
    if (object->RefusesDestroyAlone()) return;
    CurrentObjects().DestroyNow(object);
}

ObjectTable& CurrentObjects() {
    ENGINE_ASSERT_MAIN_THREAD("engine objects");
    return Runtime::Current().Objects();
}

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
        // The batch's buffer is kept for the next flush: freeing a large block makes the
        // allocator consolidate every small block just freed, which cost more than the
        // destruction itself when thousands of objects go at once.
        std::vector<ObjectId> batch = std::move(_spareBatch);
        batch.swap(_pending);
        for (ObjectId id : batch)
            if (Object* object = Resolve(id)) DestroyNow(object);
        batch.clear();
        if (batch.capacity() > _spareBatch.capacity()) _spareBatch = std::move(batch);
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
    _spareBatch.clear();
    _live = 0;
    _clearing = false;
}

}  // namespace engine
