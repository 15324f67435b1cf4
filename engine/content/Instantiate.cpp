#include "engine/content/Instantiate.h"

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ObjectFields.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Local ids of the original hierarchy: what is inside is written as {"ref": id}, everything
// else as a handle to the same live object.
class CloneWriter final : public WriteContext {
public:
    explicit CloneWriter(const std::map<ObjectId, std::string>& ids) : _ids(ids) {}
    Json EncodeRef(const Object* target) override {
        if (target != nullptr)
            if (const auto it = _ids.find(target->GetInstanceId()); it != _ids.end()) return Json{{"ref", it->second}};
        return WriteContext::EncodeRef(target);
    }

private:
    const std::map<ObjectId, std::string>& _ids;
};

class CloneReader final : public ReadContext {
public:
    CloneReader(std::string name, const std::map<std::string, ObjectId>& copies) : _copies(copies) {
        file = "Instantiate(" + name + ")";
    }
    Object* ResolveLocal(const std::string& localId) override {
        const auto it = _copies.find(localId);
        Object* copy = it == _copies.end() ? nullptr : CurrentObjects().Resolve(it->second);
        if (copy == nullptr) Error("the copy of '" + localId + "' could not be made");
        return copy;
    }
    Object* ResolveGuid(const std::string& guid) override {
        return Runtime::Current().Service<AssetDatabase>().ResolveReference(guid, *this);
    }

private:
    const std::map<std::string, ObjectId>& _copies;
};

struct Copied {
    const Component* original;
    Component* copy;
    std::string path;
};

struct CloneResult {
    GameObject* root = nullptr;
    std::vector<Copied> components;
};

CloneResult Clone(const GameObject& original, Transform* parent) {
    CloneResult result;
    if (!original.IsAlive()) {
        LogError("Instantiate: the original " + original.GetName() + " is destroyed");
        return result;
    }
    if (parent != nullptr && (!parent->IsAlive() || parent->GetGameObject()->IsTemplate())) {
        LogError("Instantiate: can't put a copy of " + original.GetName() + " under " + parent->GetName() +
                 (parent->IsAlive() ? ", a template" : ", which is destroyed"));
        return result;
    }

    // Pass 1: the inert copy, and the local ids that tie originals to copies.
    std::map<ObjectId, std::string> ids;
    std::map<std::string, ObjectId> copies;
    struct Node {
        const GameObject* original;
        GameObject* copyParent;
        std::string path;
    };
    std::vector<Node> stack{{&original, nullptr, original.GetName()}};
    int counter = 0;
    while (!stack.empty()) {
        Node node = std::move(stack.back());
        stack.pop_back();
        const GameObject& source = *node.original;
        GameObject* copy = GameObject::CreateTemplate(node.copyParent == nullptr ? source.GetName() + "(Clone)" : source.GetName(),
                                                     source.GetTransform().GetClass());
        if (node.copyParent == nullptr) result.root = copy;
        copy->SetActive(source.ActiveSelf());
        copy->SetLayer(source.GetLayer());
        if (node.copyParent != nullptr) copy->GetTransform().SetParent(&node.copyParent->GetTransform());
        const std::string objectId = "o" + std::to_string(++counter);
        ids[source.GetInstanceId()] = objectId;
        copies[objectId] = copy->GetInstanceId();

        for (Component* component : source.Components()) {
            if (!component->IsAlive()) continue;
            const ClassInfo& type = component->GetClass();
            Component* made = nullptr;
            if (type.IsA(Transform::StaticClass())) {
                made = &copy->GetTransform();
                if (&made->GetClass() != &type) {
                    LogError("Instantiate: the " + type.Name() + " of " + node.path + " is copied as a " + made->GetClass().Name());
                    made = nullptr;
                }
            } else if (type.IsAbstract()) {
                LogError("Instantiate: " + type.Name() + " of " + node.path + " can't be created; the copy goes without it");
            } else {
                made = static_cast<Component*>(CurrentObjects().Adopt(type.Create()));
                made->SetName(copy->GetName());
                copy->AttachComponent(made);
                // A class without ENGINE_CLASS of its own reports its base's class info, and
                // would be copied as that base without a word.
                if (typeid(*made) != typeid(*component))
                    LogError("Instantiate: a component of " + node.path + " has no ENGINE_CLASS of its own; copied as " + type.Name());
            }
            if (made == nullptr) continue;
            const std::string componentId = "c" + std::to_string(++counter);
            ids[component->GetInstanceId()] = componentId;
            copies[componentId] = made->GetInstanceId();
            result.components.push_back(Copied{component, made, node.path + "." + type.Name()});
        }
        const auto& children = source.GetTransform().Children();
        // Reversed on the stack so that children are copied, and appended, in sibling order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const GameObject* child = (*it)->GetGameObject();
            if (child->IsAlive()) stack.push_back(Node{child, copy, node.path + "/" + child->GetName()});
        }
    }

    // Pass 2: every field through the same reflection as content files.
    CloneWriter writer(ids);
    CloneReader reader(original.GetName(), copies);
    for (const Copied& pair : result.components) {
        const Json fields = WriteObjectFields(*pair.original, writer);
        ReadContext::PathScope scope(reader, pair.path);
        ReadObjectFields(*pair.copy, fields, reader);
    }
    return result;
}

GameObject* BringCopyToLife(GameObject& copy, const GameObject& original, Transform* parent) {
    const Ref<GameObject> handle(&copy);
    if (AssetDatabase* database = Runtime::Current().FindService<AssetDatabase>()) database->NoteCopy(original, copy);
    if (parent != nullptr) {
        copy.BringToLife(nullptr, parent);
    } else {
        SceneManager& scenes = Runtime::Current().Scenes();
        Scene* scene = scenes.GetActiveScene();
        if (scene == nullptr) scene = scenes.CreateScene("Untitled");
        copy.BringToLife(scene, nullptr);
    }
    return handle.Get();
}

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    CloneResult result = Clone(original, parent);
    if (result.root == nullptr) return nullptr;
    return BringCopyToLife(*result.root, original, parent);
}

Component* Instantiate(const Component& original, Transform* parent) {
    GameObject* object = original.GetGameObject();
    if (object == nullptr || !original.IsAlive()) {
        LogError("Instantiate: the component " + original.GetName() + " is destroyed or on no object");
        return nullptr;
    }
    CloneResult result = Clone(*object, parent);
    if (result.root == nullptr) return nullptr;
    Ref<Component> match;
    for (const Copied& pair : result.components)
        if (pair.original == &original) match = Ref<Component>(pair.copy);
    BringCopyToLife(*result.root, *object, parent);
    return match.Get();
}

}  // namespace engine
