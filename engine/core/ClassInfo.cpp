/*
 * Implements class descriptors, the registry that finds them by name, and the conversion of fields
 * and references to and from JSON. ClassInfo objects form a chain through their bases, and type
 * tests and field lookup walk it upwards. ReadContext keeps a stack of path parts, so an error
 * raised deep inside a value names the whole field. References written by WriteContext come back
 * through ReadReference, which picks a resolver by the single key it finds.
 */
#include "engine/core/FieldCodec.h"

#include "engine/log/Log.h"

namespace engine {

// The end of each base chain. It gets no factory, and its cast returns the Object pointer
// unchanged.
ClassInfo ClassInfo::MakeRoot() {
    ClassInfo info;
    info._name = "Object";
    info._fullName = "Object";
    info._cast = [](Object* object) -> void* { return object; };
    return info;
}

// Descriptors are compared by address, not by name, so a class must have exactly one ClassInfo. A
// class counts as being itself.
bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* info = this; info != nullptr; info = info->_base)
        if (info == &other) return true;
    return false;
}

std::unique_ptr<Object> ClassInfo::Create() const {
    // A class without a factory gives null, so callers test IsAbstract or the result first.
    return _factory ? _factory() : nullptr;
}

const FieldInfo* ClassInfo::FindField(std::string_view name) const {
    // The nearest class wins, so a derived field hides a base field of the same name.
    for (const ClassInfo* info = this; info != nullptr; info = info->_base)
        for (const FieldInfo& field : info->_fields)
            if (field.name == name) return &field;
    return nullptr;
}

namespace {
struct RegistryData {
    std::map<std::string, const ClassInfo*, std::less<>> byFullName;
    std::map<std::string, std::vector<const ClassInfo*>, std::less<>> byShortName;
};
RegistryData& Registry() {
    // Constructed on first use, because classes register during static initialisation, when a
    // global in this file might not exist yet.
    static RegistryData data;
    return data;
}
}  // namespace

bool ClassRegistry::Register(const ClassInfo& info) {
    RegistryData& data = Registry();
    // The first registration of a full name stays. Registering the same descriptor again returns
    // false quietly; only a different one under that name is an error.
    auto [it, inserted] = data.byFullName.emplace(info.FullName(), &info);
    if (!inserted) {
        if (it->second != &info) LogError("Class name registered twice: " + info.FullName());
        return false;
    }
    // A class whose two names are equal is already found by its full name and needs no second
    // entry.
    if (info.FullName() != info.Name()) data.byShortName[info.Name()].push_back(&info);
    return true;
}

// Full names take precedence. With "A::Timer" and "B::Timer" registered, "Timer" is ambiguous and
// gives null; with just one of them it finds that one.
const ClassInfo* ClassRegistry::Find(std::string_view name) {
    RegistryData& data = Registry();
    if (auto it = data.byFullName.find(name); it != data.byFullName.end()) return it->second;
    if (auto it = data.byShortName.find(name); it != data.byShortName.end() && it->second.size() == 1)
        return it->second.front();
    return nullptr;
}

Object* ReadContext::ResolveHandle(ObjectId id) {
    Object* object = CurrentObjects().Resolve(id);
    // An object can still resolve after it was destroyed, so being alive is tested separately.
    if (object == nullptr || !object->IsAlive()) {
        Error("reference to an object that no longer exists");
        return nullptr;
    }
    return object;
}

std::string ReadContext::PathText() const {
    std::string text;
    for (const std::string& part : _path) {
        // Index parts attach without a dot: "Menu.Image", "items", "[2]", "name" becomes
        // "Menu.Image.items[2].name".
        if (!text.empty() && (part.empty() || part.front() != '[')) text += '.';
        text += part;
    }
    return text;
}

void ReadContext::Error(const std::string& message) {
    ++_errors;
    LogError(file + ": field '" + PathText() + "': " + message);
}

// A live object is written as its slot and generation, for example {"handle": [12, 3]}. That
// identifies it only within the running process, so this form suits copying rather than files.
Json WriteContext::EncodeRef(const Object* target) {
    if (target == nullptr) return nullptr;
    const ObjectId id = target->GetInstanceId();
    return Json{{"handle", Json::array({id.index, id.generation})}};
}

Object* ReadReference(const Json& json, ReadContext& context) {
    // JSON null is a valid empty reference and reports nothing, so a caller can't tell it from a
    // failure by the returned pointer alone.
    if (json.is_null()) return nullptr;
    // Exactly one key is allowed, so an object with both "ref" and "guid" is refused instead of
    // one silently winning.
    if (!json.is_object() || json.size() != 1) {
        context.Error("expected a reference ({\"ref\": id}, {\"guid\": guid} or null)");
        return nullptr;
    }
    if (auto it = json.find("ref"); it != json.end()) {
        if (!it->is_string()) return context.Error("a local reference must be a string id"), nullptr;
        return context.ResolveLocal(it->get<std::string>());
    }
    if (auto it = json.find("guid"); it != json.end()) {
        if (!it->is_string()) return context.Error("a GUID reference must be a string"), nullptr;
        return context.ResolveGuid(it->get<std::string>());
    }
    if (auto it = json.find("handle"); it != json.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_unsigned() || !(*it)[1].is_number_unsigned())
            return context.Error("malformed handle reference"), nullptr;
        return context.ResolveHandle(ObjectId{(*it)[0].get<std::uint32_t>(), (*it)[1].get<std::uint32_t>()});
    }
    context.Error("expected a reference ({\"ref\": id}, {\"guid\": guid} or null)");
    return nullptr;
}

// Works on one flat list without looking at base classes, and `owner` must point to the type whose
// accessors the list holds. `json` must be an object, since key() throws on an array's iterator.
bool ReadFields(const std::vector<FieldInfo>& fields, void* owner, const Json& json, ReadContext& context) {
    bool ok = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const FieldInfo* found = nullptr;
        // The scan runs to the end, so the last of two fields with one name is taken, the same one
        // whose value WriteFields leaves in the JSON.
        for (const FieldInfo& field : fields)
            if (field.name == it.key()) found = &field;
        if (found == nullptr) {
            ReadContext::PathScope scope(context, it.key());
            context.Error("unknown field");
            ok = false;
            continue;
        }
        ok = found->read(owner, it.value(), context) && ok;
    }
    return ok;
}

// Prefers the field's own member-to-member copy. The fallback writes with the context's Writer and
// reads back with its Reader, so references pass through their encoding and resolving on the way.
bool CopyField(const FieldInfo& field, const void* from, void* to, CopyContext& context) {
    if (field.copy) return field.copy(from, to, context);
    // A field put together by hand has no copy of its own: through JSON, as content would be.
    ReadContext& reader = context.Reader();
    Json value;
    try {
        value = field.write(from, context.Writer());
    } catch (const std::exception& error) {
        // A failed write has no reader scope open yet, so the field's name is added here for the
        // error line. The target is not touched.
        ReadContext::PathScope scope(reader, field.name);
        reader.Error(ExceptionText(error) + "; the copy keeps its default");
        return false;
    }
    return field.read(to, value, reader);
}

Json WriteFields(const std::vector<FieldInfo>& fields, const void* owner, WriteContext& context) {
    Json object = Json::object();
    for (const FieldInfo& field : fields) object[field.name] = field.write(owner, context);
    return object;
}

}  // namespace engine
