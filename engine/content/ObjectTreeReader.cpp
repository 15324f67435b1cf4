/*
 * Turns JSON nodes into inert object trees first and fills in component fields afterwards. Build
 * checks the depth, then BuildNode recurses through the children while BuildComponent queues each
 * component's fields and AddId records local ids. ReadFields works through that queue and hands
 * over to ReadObjectFields, which comes back to ResolveLocal and ResolveGuid for references. Each
 * root that shares ids has to be built before ReadFields runs, or references to it find nothing.
 */
#include "engine/content/ObjectTreeReader.h"

#include <algorithm>
#include <utility>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ObjectFields.h"
#include "engine/core/Runtime.h"

namespace engine {

void ObjectTreeReader::ErrorAt(const std::string& path, const std::string& message) {
    // The path goes on the context's stack as one part for the length of this call; inside another
    // scope it would be appended to that scope's path.
    PathScope scope(*this, path.empty() ? std::string("(unnamed)") : path);
    Error(message);
}

namespace {
// Levels of the tree under `node`, counting stops once past the limit.
int TreeLevels(const Json& node) {
    // The node itself is level 1, so a lone node gives 1 and a node with one child gives 2. An
    // explicit stack is used instead of recursion, so very deep input can't exhaust the call stack
    // before it is refused.
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> pending{{&node, 1}};
    while (!pending.empty() && deepest <= Transform::MaxDepth) {
        // Copied out of the vector, because pop_back ends the life of the element.
        const auto [at, level] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, level);
        // The level was counted already, so a malformed child adds depth even though BuildNode
        // would refuse it.
        if (!at->is_object()) continue;
        const auto children = at->find("children");
        if (children == at->end() || !children->is_array()) continue;
        for (const Json& child : *children) pending.emplace_back(&child, level + 1);
    }
    return deepest;
}
}  // namespace

GameObject* ObjectTreeReader::Build(const Json& node, const std::string& where, std::string_view defaultName) {
    // Refused whole: a tree cut short would be wrong in ways nobody sees.
    if (TreeLevels(node) > Transform::MaxDepth) {
        ErrorAt(where, "the object tree is more than " + std::to_string(Transform::MaxDepth) + " levels deep; it is left out");
        return nullptr;
    }
    return BuildNode(node, nullptr, {}, where, defaultName);
}

// Builds one node and then its subtree: the object, its parent link, flags, id, components, and
// children last, so a parent's components are queued before those of its children. Error paths
// grow on the way down: a child "Button" of "Menu" is "Menu/Button", and its third component entry
// is "Menu/Button.components[2]".
GameObject* ObjectTreeReader::BuildNode(const Json& node, GameObject* parent, const std::string& parentPath,
                                        const std::string& where, std::string_view defaultName) {
    // Only this node is dropped; the caller's loop goes on with its siblings.
    if (!node.is_object()) {
        ErrorAt(where, "expected an object");
        return nullptr;
    }
    std::string name(defaultName);
    // The fault is held back until the path is known, since the path contains the name that is
    // used instead.
    bool nameIsBad = false;
    if (const auto it = node.find("name"); it != node.end()) {
        if (it->is_string()) {
            name = it->get<std::string>();
        } else {
            nameIsBad = true;
        }
    }
    // An empty name is accepted and kept on the object; the placeholder appears only in error
    // paths.
    const std::string shown = name.empty() ? std::string("(unnamed)") : name;
    const std::string path = parentPath.empty() ? shown : parentPath + "/" + shown;
    if (nameIsBad) ErrorAt(path + ".name", "expected a string");

    // The transform's class comes from its entry in the component list (an interface element
    // declares a RectTransform there); any other class there is reported below.
    const ClassInfo* transformType = &Transform::StaticClass();
    // This look ahead is needed because CreateTemplate takes the transform class when the object
    // is made. The first usable transform entry decides; entries skipped here are reported by
    // BuildComponent.
    if (const auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (const Json& entry : *it) {
            if (!entry.is_object()) continue;
            const auto typeName = entry.find("class");
            if (typeName == entry.end() || !typeName->is_string()) continue;
            const ClassInfo* type = ClassRegistry::Find(typeName->get<std::string>());
            if (type != nullptr && type->IsA(Transform::StaticClass()) && !type->IsAbstract()) {
                transformType = type;
                break;
            }
        }
    }
    GameObject* object = GameObject::CreateTemplate(name, *transformType);
    if (parent != nullptr) object->GetTransform().SetParent(&parent->GetTransform());

    if (const auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean()) {
            object->SetActive(it->get<bool>());
        } else {
            ErrorAt(path + ".active", "expected a bool");
        }
    }
    if (const auto it = node.find("layer"); it != node.end()) {
        // The range is tested on the 64-bit value, before narrowing: 4294967296 is refused here,
        // whereas as a 32-bit int it could pass for layer 0.
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= 31) {
            object->SetLayer(it->get<int>());
        } else {
            ErrorAt(path + ".layer", "expected an integer from 0 to 31");
        }
    }
    if (const auto it = node.find("id"); it != node.end()) AddId(*it, path + ".id", *object);
    if (const auto it = node.find("components"); it != node.end()) {
        if (it->is_array()) {
            for (std::size_t i = 0; i < it->size(); ++i)
                BuildComponent(*object, (*it)[i], path, path + ".components[" + std::to_string(i) + "]");
        } else {
            ErrorAt(path + ".components", "expected a list");
        }
    }
    if (const auto it = node.find("children"); it != node.end()) {
        if (it->is_array()) {
            // The result is not needed, because BuildNode links the child to `object` itself and
            // reports a refused one.
            for (std::size_t i = 0; i < it->size(); ++i)
                BuildNode((*it)[i], object, path, path + ".children[" + std::to_string(i) + "]", "GameObject");
        } else {
            ErrorAt(path + ".children", "expected a list");
        }
    }
    // Unknown keys are reported but cost nothing else; the object is kept.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        if (key != "name" && key != "active" && key != "layer" && key != "id" && key != "components" && key != "children")
            ErrorAt(path + "." + key, "unknown field");
    }
    return object;
}

// Checks the entry from the outside in: its shape, a registered class, a component class, then
// either the existing transform or a new component. A fault in any of these drops the entry alone,
// and neither its id nor its fields are recorded.
void ObjectTreeReader::BuildComponent(GameObject& object, const Json& entry, const std::string& objectPath,
                                      const std::string& where) {
    if (!entry.is_object()) {
        ErrorAt(where, "expected an object");
        return;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "class" && it.key() != "id" && it.key() != "fields") ErrorAt(where + "." + it.key(), "unknown field");
    const auto typeName = entry.find("class");
    if (typeName == entry.end() || !typeName->is_string()) {
        ErrorAt(where + ".class", typeName == entry.end() ? "missing" : "expected a string");
        return;
    }
    const std::string className = typeName->get<std::string>();
    const ClassInfo* type = ClassRegistry::Find(className);
    if (type == nullptr) {
        ErrorAt(where + ".class", "unknown class '" + className + "'");
        return;
    }
    if (!type->IsA(Component::StaticClass())) {
        ErrorAt(where + ".class", "'" + className + "' is not a component class");
        return;
    }
    Component* component = nullptr;
    if (type->IsA(Transform::StaticClass())) {
        // Every object has its transform already; an entry names it (for an id) or sets its fields.
        Transform& transform = object.GetTransform();
        // The class must match exactly. When a node lists two different transform classes, the
        // first usable one was chosen in BuildNode and the other ends here.
        if (type != &transform.GetClass()) {
            ErrorAt(where + ".class", "'" + className + "' can't replace the object's " + transform.GetClass().Name());
            return;
        }
        component = &transform;
    } else {
        if (type->IsAbstract()) {
            ErrorAt(where + ".class", "'" + className + "' is abstract");
            return;
        }
        // Adopt takes over the instance made by Create. The downcast relies on the IsA(Component)
        // test above.
        component = static_cast<Component*>(CurrentObjects().Adopt(type->Create()));
        component->SetName(object.GetName());
        object.AttachComponent(component);
    }
    // Transforms named by an entry are listed too, so they get OnValidate; a transform without an
    // entry does not.
    _read.emplace_back(component);
    if (const auto id = entry.find("id"); id != entry.end()) AddId(*id, where + ".id", *component);
    if (const auto fields = entry.find("fields"); fields != entry.end()) {
        // Keeps a pointer into the JSON, not a copy. Whether the value is an object is left to
        // ReadObjectFields, which reports it under this path, such as "Menu.RectTransform".
        _pending.push_back(PendingFields{Ref<Component>(component), &*fields, objectPath + "." + type->Name()});
    }
}

// Objects and components share one id space, so a component can't reuse its object's id. The map
// stores instance ids instead of pointers, which lets ResolveLocal notice a target that has been
// destroyed since.
void ObjectTreeReader::AddId(const Json& id, const std::string& where, Object& target) {
    if (!id.is_string() || id.get_ref<const std::string&>().empty()) {
        ErrorAt(where, "expected a non-empty string");
        return;
    }
    const std::string& text = id.get_ref<const std::string&>();
    if (!_ids.emplace(text, target.GetInstanceId()).second) ErrorAt(where, "duplicate id '" + text + "'; the first use keeps it");
}

// Runs in two rounds, so that an OnValidate that follows a reference within these trees finds the
// other component's fields already read. Both lists are emptied, and a second call without a new
// Build does nothing.
void ObjectTreeReader::ReadFields() {
    // Reading may load other assets, which never touch this list; index loop all the same.
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        const PendingFields& pending = _pending[i];
        Component* component = pending.component.Get();
        // The component may have been destroyed since Build; its fields are then skipped without a
        // message.
        if (component == nullptr) continue;
        PathScope scope(*this, pending.path);
        ReadObjectFields(*component, *pending.fields, *this);
    }
    _pending.clear();
    for (std::size_t i = 0; i < _read.size(); ++i)
        if (Component* component = _read[i].Get()) component->OnValidate();
    _read.clear();
}

// The error lands on the field being read, because ReadFields and the field code have their path
// scopes open at this point.
Object* ObjectTreeReader::ResolveLocal(const std::string& localId) {
    const auto it = _ids.find(localId);
    Object* target = it == _ids.end() ? nullptr : CurrentObjects().Resolve(it->second);
    if (target == nullptr || !target->IsAlive()) {
        Error("no object or component with id '" + localId + "' in this file");
        return nullptr;
    }
    return target;
}

Object* ObjectTreeReader::ResolveGuid(const std::string& guid) {
    return Runtime::Current().Service<AssetDatabase>().ResolveReference(guid, *this);
}

}  // namespace engine
