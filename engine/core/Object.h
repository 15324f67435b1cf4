#pragma once
// Base of everything the engine owns by identity: game objects, components and assets.
// Objects are owned by the runtime's ObjectTable; program code holds them through Ref<T>,
// a slot + generation handle that reads as empty once the object is destroyed. Raw pointers
// are fine inside one call, never across frames or in callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class ClassInfo;
template <class C>
class FieldList;

struct ObjectId {
    std::uint32_t index = 0;  // 0 = none
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
    friend auto operator<=>(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    static const ClassInfo& StaticClass();
    virtual const ClassInfo& GetClass() const;
    static void DeclareFields(FieldList<Object>& fields);

    // Objects come from free lists of blocks by size, not from the general allocator: a level
    // torn down frees tens of thousands of objects in one frame, and the general allocator's
    // free was the largest part of that. Sanitizer builds use the general allocator, which
    // catches use after free.
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer, std::size_t size) noexcept;

    ObjectId GetInstanceId() const { return _id; }
    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // False once destruction has been carried out (the object is still in memory during its
    // own destroy hooks; after that the table frees it and every Ref reads empty).
    bool IsAlive() const { return _alive; }
    // True while its destroy hooks run.
    bool IsBeingDestroyed() const { return _destroying; }
    // True from Destroy until the flush point carries it out (the object still reads alive).
    bool IsDestroyQueued() const { return _destroyQueued; }

    // Deferred to the frame's flush point; the object stays readable until then.
    static void Destroy(Object* object);
    // Destroyed after `delaySeconds` of scaled time.
    static void Destroy(Object* object, float delaySeconds);
    static void DestroyImmediate(Object* object);

protected:
    // Called by the table when destruction is carried out: subclasses release children,
    // run hooks. The base marks the object dead.
    virtual void OnDestroyNow() {}
    // True, after its one error line, when this object may not be destroyed on its own (it
    // lives and dies with its owner); every Destroy form asks first.
    virtual bool RefusesDestroyAlone() const { return false; }

private:
    friend class ObjectTable;
    ObjectId _id;
    std::string _name;
    bool _alive = true;
    bool _destroyQueued = false;
    bool _destroying = false;
};

// Owns every live Object of one runtime. Slots are reused with a new generation so stale
// handles never resolve to a newcomer.
class ObjectTable {
public:
    ObjectTable();
    ~ObjectTable();

    template <class T, class... Args>
    T* Create(Args&&... args) {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = object.get();
        Adopt(std::move(object));
        return raw;
    }
    Object* Adopt(std::unique_ptr<Object> object);

    Object* Resolve(ObjectId id) const {
        if (id.index == 0 || id.index >= _slots.size()) return nullptr;
        const Slot& slot = _slots[id.index];
        return slot.generation == id.generation ? slot.object.get() : nullptr;
    }

    void QueueDestroy(Object* object);
    void DestroyNow(Object* object);
    // Carries out queued destructions (also those queued by the hooks they run).
    void Flush();
    bool HasPending() const { return !_pending.empty(); }
    std::size_t LiveCount() const { return _live; }
    // Frees everything without running hooks (runtime teardown).
    void Clear();

private:
    struct Slot {
        std::unique_ptr<Object> object;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<ObjectId> _pending;
    std::vector<ObjectId> _spareBatch;
    std::size_t _live = 0;
    bool _clearing = false;
};

ObjectTable& CurrentObjects();

// Weak, generation-checked handle. Equality and hash follow the identity it was made with, live
// or not, so a Ref keys a container soundly (two handles to one object stay equal, and two
// handles to different objects stay apart, after the objects die). Liveness is `ref == nullptr`
// or `!ref`: a handle to a destroyed object reads as null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _id(IdOf(object)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _id(other.Id()) {}

    T* Get() const {
        if (!_id) return nullptr;
        Object* object = CurrentObjects().Resolve(_id);
        if (object == nullptr || !object->IsAlive()) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);  // interfaces
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return _id == other.Id();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    static ObjectId IdOf(T* object) {
        if (object == nullptr) return {};
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(object)->GetInstanceId();
        } else {
            const auto* base = dynamic_cast<const Object*>(object);
            return base ? base->GetInstanceId() : ObjectId{};
        }
    }
    ObjectId _id;
};

template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& ref) const {
        const engine::ObjectId id = ref.Id();
        return std::hash<std::uint64_t>{}((std::uint64_t(id.index) << 32) | id.generation);
    }
};
