#pragma once
// Class-name registry and serialized-field reflection.
// Every engine-visible class declares ENGINE_CLASS(Type, Base) in its body and, when content
// may name it, ENGINE_REGISTER(Type) in its source file. The registered name is the system's
// own class name (what screens, "Prefabs/" paths and logs use), never a compiler name.
// Fields are declared in `static void DeclareFields(engine::FieldList<Type>&)`, in
// declaration order; defaults are the member initialisers. Each declared field can be read
// from JSON, written to JSON and copied from one owner to another (Instantiate).
// This header knows JSON by its forward declaration only, since nearly every file includes
// it: the file that defines a DeclareFields (its .cpp, or the header of a class template)
// includes "engine/core/FieldCodec.h", which has the JSON library and the field codecs; a
// DeclareFields compiled without it stops at a static_assert naming that header.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;
class ReadContext;
class WriteContext;
class CopyContext;
// The codec of a value type that is neither a primitive nor a record (FieldCodec.h). A header
// may declare a specialisation's Read and Write here and define them in its .cpp file.
template <class T>
struct JsonCodec;

struct FieldInfo {
    std::string name;
    // owner points at the declaring class (or record); returns false after reporting an error.
    std::function<bool(void* owner, const Json& value, ReadContext& context)> read;
    std::function<Json(const void* owner, WriteContext& context)> write;
    // From one owner of the declaring class to another, references through the context. Empty
    // for a field put together by hand: CopyField then goes through write and read.
    std::function<bool(const void* from, void* to, CopyContext& context)> copy;
};

// FieldCodec.h specialises this for its tag; the assert below reads it where a field is added.
struct FieldCodecTag;
template <class M, class Tag>
struct FieldCodecsIncluded : std::false_type {};

// Both defined in FieldCodec.h.
template <class C, class M, class Owner>
FieldInfo MakeMemberField(std::string name, M Owner::*member);
template <class C, class M, class Owner>
FieldInfo MakeAccessorField(std::string name, M (Owner::*get)() const, void (Owner::*set)(M));

template <class C>
class FieldList {
public:
    // The member may belong to a base of C (fields declared for a derived class's own use).
    template <class M, class Owner>
        requires std::is_base_of_v<Owner, C>
    FieldList& Add(std::string name, M Owner::*member) {
        static_assert(FieldCodecsIncluded<M, FieldCodecTag>::value,
                      "DeclareFields is compiled without the field codecs: include \"engine/core/FieldCodec.h\" in the "
                      "file that defines it (its .cpp file)");
        _fields.push_back(MakeMemberField<C>(std::move(name), member));
        return *this;
    }
    // A field read and written through accessors (a setter that keeps invariants).
    template <class M, class Owner>
        requires std::is_base_of_v<Owner, C>
    FieldList& AddAccessor(std::string name, M (Owner::*get)() const, void (Owner::*set)(M)) {
        static_assert(FieldCodecsIncluded<M, FieldCodecTag>::value,
                      "DeclareFields is compiled without the field codecs: include \"engine/core/FieldCodec.h\" in the "
                      "file that defines it (its .cpp file)");
        _fields.push_back(MakeAccessorField<C>(std::move(name), get, set));
        return *this;
    }
    std::vector<FieldInfo>& Fields() { return _fields; }

private:
    std::vector<FieldInfo> _fields;
};

class ClassInfo {
public:
    using Factory = std::unique_ptr<Object> (*)();
    using Cast = void* (*)(Object*);

    template <class T, class Base>
    static ClassInfo Make(std::string name, std::string nameSpace = {});
    static ClassInfo MakeRoot();

    const std::string& Name() const { return _name; }
    // Namespace-qualified with dots ("GameLoading.LoadingGameEntryPoint"); equals Name() at global scope.
    const std::string& FullName() const { return _fullName; }
    const ClassInfo* Base() const { return _base; }
    bool IsA(const ClassInfo& other) const;
    bool IsAbstract() const { return _factory == nullptr; }
    std::unique_ptr<Object> Create() const;
    // The fields of this class only (bases have their own).
    const std::vector<FieldInfo>& OwnFields() const { return _fields; }
    void* CastTo(Object* object) const { return _cast(object); }
    const FieldInfo* FindField(std::string_view name) const;

private:
    std::string _name;
    std::string _fullName;
    const ClassInfo* _base = nullptr;
    Factory _factory = nullptr;
    Cast _cast = nullptr;
    std::vector<FieldInfo> _fields;
};

// Process-wide, filled by static registrars before main and never changed afterwards, so it
// holds no run state.
class ClassRegistry {
public:
    static bool Register(const ClassInfo& info);
    // By full name, or by short name when that is unique.
    static const ClassInfo* Find(std::string_view name);
};

template <class T>
concept HasStaticClass = requires { T::StaticClass(); };

template <class T>
std::string TypeName() {
    if constexpr (HasStaticClass<T>) {
        return T::StaticClass().Name();
    } else {
        return typeid(T).name();
    }
}

template <class T, class Base>
ClassInfo ClassInfo::Make(std::string name, std::string nameSpace) {
    ClassInfo info;
    info._fullName = nameSpace.empty() ? name : nameSpace + "." + name;
    info._name = std::move(name);
    info._base = &Base::StaticClass();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info._factory = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
    }
    info._cast = [](Object* object) -> void* { return static_cast<T*>(object); };
    if constexpr (requires(FieldList<T>& list) { T::DeclareFields(list); }) {
        FieldList<T> list;
        T::DeclareFields(list);
        info._fields = std::move(list.Fields());
    }
    return info;
}

}  // namespace engine

#define ENGINE_CLASS_IN(Namespace, Type, Base)                                                      \
public:                                                                                             \
    using Super = Base;                                                                             \
    static const ::engine::ClassInfo& StaticClass() {                                               \
        static const ::engine::ClassInfo info = ::engine::ClassInfo::Make<Type, Base>(#Type, Namespace); \
        return info;                                                                                \
    }                                                                                               \
    const ::engine::ClassInfo& GetClass() const override { return StaticClass(); }

#define ENGINE_CLASS(Type, Base) ENGINE_CLASS_IN("", Type, Base)

// For generic bases: the name is given as an expression.
#define ENGINE_CLASS_NAMED(Type, Base, NameExpr)                                                    \
public:                                                                                             \
    using Super = Base;                                                                             \
    static const ::engine::ClassInfo& StaticClass() {                                               \
        static const ::engine::ClassInfo info = ::engine::ClassInfo::Make<Type, Base>(NameExpr);    \
        return info;                                                                                \
    }                                                                                               \
    const ::engine::ClassInfo& GetClass() const override { return StaticClass(); }

#define ENGINE_REGISTER_CONCAT2(a, b) a##b
#define ENGINE_REGISTER_CONCAT(a, b) ENGINE_REGISTER_CONCAT2(a, b)
#define ENGINE_REGISTER(...)                                                                        \
    [[maybe_unused]] static const bool ENGINE_REGISTER_CONCAT(engineRegistered_, __LINE__) =        \
        ::engine::ClassRegistry::Register(__VA_ARGS__::StaticClass())

