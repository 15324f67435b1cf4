#pragma once
// Reading, writing and copying serialized field values. Used by the content loader (files)
// and by Instantiate (copies). References are encoded as
//   null                      -> empty
//   {"ref": "<local id>"}     -> an object or component of the same file
//   {"guid": "<32 hex>"}      -> an asset, the one live instance of this run
//   {"handle": [index, gen]}  -> an existing live object
// A value of the wrong type is reported once with the file and the field path, and the field
// keeps its default; so is any exception a codec raises while reading (the JSON library's
// type and range errors), which never leaves the field half read.
// Copies go member to member without JSON: references into the copied hierarchy are remapped
// through the CopyContext, others kept; a record gets its declared fields only, as a read
// would. Value types with a JsonCodec are copied through that codec's JSON unless the codec
// says `static constexpr bool CopiesByAssignment = true` (it holds no reference).
// Include this header (not ClassInfo.h alone) in every file that defines a DeclareFields or a
// JsonCodec: it brings the whole JSON library, so keep it out of widely included headers.
#include <cmath>
#include <concepts>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ClassInfo.h"
#include "engine/text/Excerpt.h"

namespace engine {

template <class M>
struct FieldCodecsIncluded<M, FieldCodecTag> : std::true_type {};

class ReadContext {
public:
    virtual ~ReadContext() = default;
    // Each returns null after reporting when the target cannot be found.
    virtual Object* ResolveLocal(const std::string& localId) = 0;
    virtual Object* ResolveGuid(const std::string& guid) = 0;
    virtual Object* ResolveHandle(ObjectId id);

    // Logs "<file>: field '<path>': <message>".
    void Error(const std::string& message);
    int ErrorCount() const { return _errors; }
    std::string PathText() const;

    struct PathScope {
        PathScope(ReadContext& context, std::string part) : _context(context) { context._path.push_back(std::move(part)); }
        ~PathScope() { _context._path.pop_back(); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

    private:
        ReadContext& _context;
    };

    std::string file;

private:
    std::vector<std::string> _path;
    int _errors = 0;
};

class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual Json EncodeRef(const Object* target);
};

// Instantiate's view of the hierarchy being copied.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    // The copy of `original` when it lies inside the copied hierarchy; null when outside.
    virtual Object* CopyOf(const Object* original) = 0;
    // For values that are copied through their JSON form: writing encodes references so that
    // reading resolves them to the copies (inside) or the same objects (outside).
    virtual WriteContext& Writer() = 0;
    virtual ReadContext& Reader() = 0;
};



template <class T>
concept HasJsonCodec = requires(const Json& json, T& value, ReadContext& read, WriteContext& write) {
    { JsonCodec<T>::Read(json, value, read) } -> std::same_as<bool>;
    { JsonCodec<T>::Write(std::as_const(value), write) } -> std::same_as<Json>;
};

template <class T>
concept IsRecord = !std::is_base_of_v<Object, T> && requires(FieldList<T>& list) { T::DeclareFields(list); };

template <class T>
struct IsRefType : std::false_type {};
template <class T>
struct IsRefType<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVectorType : std::false_type {};
template <class T, class A>
struct IsVectorType<std::vector<T, A>> : std::true_type {
    using Element = T;
};

Object* ReadReference(const Json& json, ReadContext& context);
// The first component of a game object that is a T (null when `object` is no game object);
// defined with GameObject.
Object* FirstComponentOf(Object* object, const ClassInfo* type, bool (*matches)(Object*));

template <class T>
T* ComponentOfObject(Object* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<T*>(FirstComponentOf(object, &T::StaticClass(), nullptr));
    } else {
        return dynamic_cast<T*>(FirstComponentOf(object, nullptr, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }));
    }
}
// Fields of one class (record) applied from a JSON object; unknown members are reported.
bool ReadFields(const std::vector<FieldInfo>& fields, void* owner, const Json& json, ReadContext& context);
Json WriteFields(const std::vector<FieldInfo>& fields, const void* owner, WriteContext& context);

// A record's declared fields, gathered once per record type (like a class's, they never change).
template <class T>
const std::vector<FieldInfo>& RecordFields() {
    static const std::vector<FieldInfo> fields = [] {
        FieldList<T> list;
        T::DeclareFields(list);
        return std::move(list.Fields());
    }();
    return fields;
}

template <class T>
bool ReadValue(const Json& json, T& out, ReadContext& context) {
    if constexpr (HasJsonCodec<T>) {
        return JsonCodec<T>::Read(json, out, context);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return context.Error("expected a bool"), false;
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        U raw{};
        if (!ReadValue<U>(json, raw, context)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (!json.is_number_integer()) return context.Error("expected an integer"), false;
        if (json.is_number_unsigned()) {
            const auto value = json.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return context.Error("integer out of range"), false;
            out = static_cast<T>(value);
        } else {
            const auto value = json.get<std::int64_t>();
            if (value < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (value > 0 && static_cast<std::uint64_t>(value) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                return context.Error("integer out of range"), false;
            out = static_cast<T>(value);
        }
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) return context.Error("expected a number"), false;
        const double value = json.get<double>();
        if (!std::isfinite(value)) return context.Error("expected a finite number"), false;
        if (std::abs(value) > static_cast<double>(std::numeric_limits<T>::max())) return context.Error("number out of range"), false;
        out = static_cast<T>(value);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return context.Error("expected a string"), false;
        out = json.get<std::string>();
        return true;
    } else if constexpr (IsRefType<T>::value) {
        using Target = typename IsRefType<T>::Target;
        Object* object = ReadReference(json, context);
        if (object == nullptr) {
            out = nullptr;
            return json.is_null();
        }
        Target* typed = nullptr;
        if constexpr (std::is_base_of_v<Object, Target>) {
            typed = object->GetClass().IsA(Target::StaticClass()) ? static_cast<Target*>(object) : nullptr;
        } else {
            typed = dynamic_cast<Target*>(object);
        }
        // An object given where a component is expected stands for its first such component
        // (its Transform, for a transform field).
        if (typed == nullptr) typed = ComponentOfObject<Target>(object);
        if (typed == nullptr) {
            context.Error("expected a reference to " + TypeName<Target>() + ", got " + object->GetClass().Name());
            out = nullptr;
            return false;
        }
        out = Ref<Target>(typed);
        return true;
    } else if constexpr (IsVectorType<T>::value) {
        using Element = typename IsVectorType<T>::Element;
        if (!json.is_array()) return context.Error("expected a list"), false;
        T result;
        result.reserve(json.size());
        bool ok = true;
        for (std::size_t i = 0; i < json.size(); ++i) {
            std::string part = "[";  // built in steps: g++ 12 warns falsely on "[" + ... + "]"
            part += std::to_string(i);
            part += ']';
            ReadContext::PathScope scope(context, std::move(part));
            Element element{};
            ok = ReadValue<Element>(json[i], element, context) && ok;
            result.push_back(std::move(element));
        }
        out = std::move(result);
        return ok;
    } else if constexpr (IsRecord<T>) {
        if (!json.is_object()) return context.Error("expected an object"), false;
        return ReadFields(RecordFields<T>(), &out, json, context);
    } else {
        static_assert(sizeof(T) == 0, "no JSON codec for this field type");
    }
}

template <class T>
Json WriteValue(const T& value, WriteContext& context) {
    if constexpr (HasJsonCodec<T>) {
        return JsonCodec<T>::Write(value, context);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (IsRefType<T>::value) {
        return context.EncodeRef(dynamic_cast<const Object*>(value.Get()));
    } else if constexpr (IsVectorType<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(WriteValue(element, context));
        return array;
    } else if constexpr (IsRecord<T>) {
        return WriteFields(RecordFields<T>(), &value, context);
    } else {
        static_assert(sizeof(T) == 0, "no JSON codec for this field type");
    }
}

// Values a plain assignment copies exactly: they hold no reference to an object.
template <class T>
constexpr bool CopiesByAssignment() {
    if constexpr (requires { JsonCodec<T>::CopiesByAssignment; }) {
        return JsonCodec<T>::CopiesByAssignment;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>) {
        return true;
    } else if constexpr (IsVectorType<T>::value) {
        return CopiesByAssignment<typename IsVectorType<T>::Element>();
    } else {
        return false;
    }
}

// One field from `from` to `to` (both of the field's declaring class or record); false when a
// value could not be copied (reported when it went through JSON).
bool CopyField(const FieldInfo& field, const void* from, void* to, CopyContext& context);

// `to` is the copy's current value, as a read would start from.
template <class T>
bool CopyValue(const T& from, T& to, CopyContext& context) {
    if constexpr (CopiesByAssignment<T>()) {
        to = from;
        return true;
    } else if constexpr (HasJsonCodec<T>) {
        ReadContext& reader = context.Reader();
        try {
            const Json json = JsonCodec<T>::Write(from, context.Writer());
            return JsonCodec<T>::Read(json, to, reader);
        } catch (const std::exception& error) {
            reader.Error(ExceptionText(error) + "; the copy keeps its default");
            return false;
        }
    } else if constexpr (IsRefType<T>::value) {
        using Target = typename IsRefType<T>::Target;
        const Object* original = nullptr;
        if constexpr (std::is_base_of_v<Object, Target>) {
            original = from.Get();
        } else {
            original = dynamic_cast<const Object*>(from.Get());
        }
        if (original == nullptr) {
            to = nullptr;
            return true;
        }
        Object* copy = context.CopyOf(original);
        if (copy == nullptr) {
            to = from;
            return true;
        }
        // A copy differs in class from its original only when the class lacks its own
        // ENGINE_CLASS, which Instantiate has reported already; the reference is left empty.
        Target* typed = dynamic_cast<Target*>(copy);
        to = typed != nullptr ? Ref<Target>(typed) : Ref<Target>();
        return typed != nullptr;
    } else if constexpr (IsVectorType<T>::value) {
        using Element = typename IsVectorType<T>::Element;
        T result;
        result.reserve(from.size());
        bool ok = true;
        for (const Element& element : from) {
            Element copy{};
            ok = CopyValue<Element>(element, copy, context) && ok;
            result.push_back(std::move(copy));
        }
        to = std::move(result);
        return ok;
    } else if constexpr (IsRecord<T>) {
        bool ok = true;
        for (const FieldInfo& field : RecordFields<T>()) ok = CopyField(field, &from, &to, context) && ok;
        return ok;
    } else {
        static_assert(sizeof(T) == 0, "no copy for this field type");
    }
}

template <class C, class M, class Owner>
FieldInfo MakeMemberField(std::string name, M Owner::*member) {
    FieldInfo info;
    info.name = name;
    info.read = [member, name](void* owner, const Json& json, ReadContext& context) {
        ReadContext::PathScope scope(context, name);
        Owner* self = static_cast<C*>(owner);
        M value = self->*member;
        try {
            if (!ReadValue<M>(json, value, context)) return false;
        } catch (const std::exception& error) {
            context.Error(ExceptionText(error) + "; the field keeps its default");
            return false;
        }
        self->*member = std::move(value);
        return true;
    };
    info.write = [member](const void* owner, WriteContext& context) {
        const Owner* self = static_cast<const C*>(owner);
        return WriteValue<M>(self->*member, context);
    };
    info.copy = [member](const void* from, void* to, CopyContext& context) {
        const Owner* source = static_cast<const C*>(from);
        Owner* target = static_cast<C*>(to);
        if constexpr (CopiesByAssignment<M>()) {
            target->*member = source->*member;
            return true;
        } else {
            M value = target->*member;
            if (!CopyValue<M>(source->*member, value, context)) return false;
            target->*member = std::move(value);
            return true;
        }
    };
    return info;
}

template <class C, class M, class Owner>
FieldInfo MakeAccessorField(std::string name, M (Owner::*get)() const, void (Owner::*set)(M)) {
    FieldInfo info;
    info.name = name;
    using Value = std::decay_t<M>;
    info.read = [get, set, name](void* owner, const Json& json, ReadContext& context) {
        ReadContext::PathScope scope(context, name);
        Owner* self = static_cast<C*>(owner);
        Value value = (self->*get)();
        try {
            if (!ReadValue<Value>(json, value, context)) return false;
        } catch (const std::exception& error) {
            context.Error(ExceptionText(error) + "; the field keeps its default");
            return false;
        }
        (self->*set)(std::move(value));
        return true;
    };
    info.write = [get](const void* owner, WriteContext& context) {
        const Owner* self = static_cast<const C*>(owner);
        return WriteValue<Value>((self->*get)(), context);
    };
    info.copy = [get, set](const void* from, void* to, CopyContext& context) {
        const Owner* source = static_cast<const C*>(from);
        Owner* target = static_cast<C*>(to);
        if constexpr (CopiesByAssignment<Value>()) {
            (target->*set)((source->*get)());
            return true;
        } else {
            Value value = (target->*get)();
            if (!CopyValue<Value>((source->*get)(), value, context)) return false;
            (target->*set)(std::move(value));
            return true;
        }
    };
    return info;
}

}  // namespace engine

// The math types' codecs come with the others: a file defining DeclareFields needs no more.
#include "engine/core/MathJson.h"
