/*
 * Moves field values between an object, JSON and another object by walking the chain of ClassInfo
 * bases and handing each field's accessor a pointer cast to the class that declared it. Reading is
 * driven by the JSON keys, writing and copying by the declared fields. A failed value clears the
 * returned flag but does not stop the fields after it.
 */
#include "engine/content/ObjectFields.h"

#include <vector>

namespace engine {

bool ReadObjectFields(Object& object, const Json& fields, ReadContext& context) {
    if (!fields.is_object()) {
        context.Error("expected an object of fields");
        return false;
    }
    bool ok = true;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* found = nullptr;
        const ClassInfo* owner = nullptr;
        for (const ClassInfo* info = &object.GetClass(); info != nullptr && found == nullptr; info = info->Base()) {
            for (const FieldInfo& field : info->OwnFields()) {
                if (field.name == it.key()) {
                    found = &field;
                    owner = info;
                    break;
                }
            }
        }
        if (found == nullptr) {
            // An empty key is shown as a pair of quotes, so that the error path still has
            // something to point at.
            ReadContext::PathScope scope(context, it.key().empty() ? "\"\"" : it.key());
            context.Error("unknown field");
            ok = false;
            continue;
        }
        // Each class's accessors expect a pointer to that class, which differs from the Object
        // pointer when interfaces come first in the base list.
        ok = found->read(owner->CastTo(&object), it.value(), context) && ok;
    }
    return ok;
}

Json WriteObjectFields(const Object& object, WriteContext& context) {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* info = &object.GetClass(); info != nullptr; info = info->Base()) chain.push_back(info);
    Json fields = Json::object();
    Object& mutableObject = const_cast<Object&>(object);
    // A derived field with a base field's name is written last and replaces its value, so the JSON
    // holds the one that reading would look up.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& field : (*it)->OwnFields()) fields[field.name] = field.write((*it)->CastTo(&mutableObject), context);
    return fields;
}

namespace {
// Bases first; the chain is a handful of classes deep.
bool CopyClassFields(const ClassInfo* info, const Object& from, Object& to, CopyContext& context) {
    if (info == nullptr) return true;
    // Unlike the JSON route, this copies a hidden base field as well as the derived field of the
    // same name, since nothing is looked up by name.
    bool ok = CopyClassFields(info->Base(), from, to, context);
    if (info->OwnFields().empty()) return ok;
    const void* source = info->CastTo(const_cast<Object*>(&from));
    void* target = info->CastTo(&to);
    // CopyField stands left of `&&`, so an earlier failure can't skip the remaining fields.
    for (const FieldInfo& field : info->OwnFields()) ok = CopyField(field, source, target, context) && ok;
    return ok;
}
}  // namespace

bool CopyObjectFields(const Object& from, Object& to, CopyContext& context) {
    return CopyClassFields(&from.GetClass(), from, to, context);
}

}  // namespace engine
