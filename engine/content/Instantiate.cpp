#include "engine/content/Instantiate.h"

#include <algorithm>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ObjectFields.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// "Root/Arm/Hand": the object's place under the copied root, for error lines.
std::string PathBelow(const GameObject& object, const GameObject& root) {
    std::string path;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
        path = path.empty() ? t->GetName() : t->GetName() + "/" + path;
        if (t == &root.GetTransform()) break;
    }
    return path;
}

// The originals of the copied hierarchy with their copies, looked up by the original's address.
// Fields are copied member to member; only values without a copy of their own (codecs that
// may hold references, fields put together by hand) go through JSON, where a reference inside
// is written as a handle to the copy and one outside as a handle to the same object.
class CloneCopier final : public CopyContext {
public:
    CloneCopier(const GameObject& root, std::size_t expected) : _root(root) { _pairs.reserve(expected); }

    void Add(const Object& original, Object& copy) { _pairs.emplace_back(&original, &copy); }
    void Seal() { std::sort(_pairs.begin(), _pairs.end()); }
    // The component whose fields are copied next; error lines name it.
    void Enter(const Component& original) {
        _scope.reset();
        _current = &original;
    }

    Object* CopyOf(const Object* original) override {
        const auto it = std::lower_bound(_pairs.begin(), _pairs.end(), original,
                                         [](const std::pair<const Object*, Object*>& pair, const Object* key) { return pair.first < key; });
        return it != _pairs.end() && it->first == original ? it->second : nullptr;
    }
    WriteContext& Writer() override { return _writer; }
    // Only values that go through JSON need it, so its names are made on first use.
    ReadContext& Reader() override {
        if (_reader.file.empty()) _reader.file = "Instantiate(" + _root.GetName() + ")";
        if (!_scope && _current != nullptr) _scope.emplace(_reader, PathOf(*_current));
        return _reader;
    }

private:
    class HandleWriter final : public WriteContext {
    public:
        explicit HandleWriter(CloneCopier& copier) : _copier(copier) {}
        Json EncodeRef(const Object* target) override {
            const Object* copy = target != nullptr ? _copier.CopyOf(target) : nullptr;
            return WriteContext::EncodeRef(copy != nullptr ? copy : target);
        }

    private:
        CloneCopier& _copier;
    };
    class HandleReader final : public ReadContext {
    public:
        Object* ResolveLocal(const std::string& localId) override {
            Error("a copy has no local id '" + localId + "'");
            return nullptr;
        }
        Object* ResolveGuid(const std::string& guid) override {
            return Runtime::Current().Service<AssetDatabase>().ResolveReference(guid, *this);
        }
    };

    // "Root/Arm.Probe".
    std::string PathOf(const Component& component) const {
        return PathBelow(*component.GetGameObject(), _root) + "." + component.GetClass().Name();
    }

    const GameObject& _root;
    std::vector<std::pair<const Object*, Object*>> _pairs;
    HandleWriter _writer{*this};
    HandleReader _reader;
    const Component* _current = nullptr;
    std::optional<ReadContext::PathScope> _scope;
};

struct CloneResult {
    GameObject* root = nullptr;
    // Set only when the caller asks for the copy of one component.
    Component* match = nullptr;
};

CloneResult Clone(const GameObject& original, Transform* parent, const Component* wanted) {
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
    const int levels = original.GetTransform().SubtreeDepth() + (parent != nullptr ? parent->Depth() : 0);
    if (levels > Transform::MaxDepth) {
        LogError("Instantiate: a copy of " + original.GetName() + (parent != nullptr ? " under " + parent->GetName() : std::string()) +
                 " would make a hierarchy " + std::to_string(levels) + " levels deep; at most " +
                 std::to_string(Transform::MaxDepth) + " are allowed, so nothing is copied");
        return result;
    }

    // Pass 1: the inert copy, each original paired with its copy.
    struct Node {
        const GameObject* original;
        GameObject* copyParent;
    };
    std::vector<Node> stack{{&original, nullptr}};
    std::vector<std::pair<const Component*, Component*>> components;
    CloneCopier copier(original, 64);
    while (!stack.empty()) {
        const Node node = stack.back();
        stack.pop_back();
        const GameObject& source = *node.original;
        GameObject* copy = GameObject::CreateTemplate(node.copyParent == nullptr ? source.GetName() + "(Clone)" : source.GetName(),
                                                     source.GetTransform().GetClass());
        if (node.copyParent == nullptr) result.root = copy;
        copy->SetActive(source.ActiveSelf());
        copy->SetLayer(source.GetLayer());
        // The copy's local pose comes with the transform's fields below.
        if (node.copyParent != nullptr) copy->GetTransform().SetParent(&node.copyParent->GetTransform(), false);
        copier.Add(source, *copy);

        for (Component* component : source.Components()) {
            if (!component->IsAlive()) continue;
            const ClassInfo& type = component->GetClass();
            Component* made = nullptr;
            if (type.IsA(Transform::StaticClass())) {
                made = &copy->GetTransform();
                if (&made->GetClass() != &type) {
                    LogError("Instantiate: the " + type.Name() + " of " + PathBelow(source, original) + " is copied as a " +
                             made->GetClass().Name());
                    made = nullptr;
                }
            } else if (type.IsAbstract()) {
                LogError("Instantiate: " + type.Name() + " of " + PathBelow(source, original) + " can't be created; the copy goes without it");
            } else {
                made = static_cast<Component*>(CurrentObjects().Adopt(type.Create()));
                made->SetName(copy->GetName());
                copy->AttachComponent(made);
                // A class without ENGINE_CLASS of its own reports its base's class info, and
                // would be copied as that base without a word.
                if (typeid(*made) != typeid(*component))
                    LogError("Instantiate: a component of " + PathBelow(source, original) + " has no ENGINE_CLASS of its own; copied as " +
                             type.Name());
            }
            if (made == nullptr) continue;
            copier.Add(*component, *made);
            components.emplace_back(component, made);
            if (component == wanted) result.match = made;
        }
        const auto& children = source.GetTransform().Children();
        // Reversed on the stack so that children are copied, and appended, in sibling order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const GameObject* child = (*it)->GetGameObject();
            if (child->IsAlive()) stack.push_back(Node{child, copy});
        }
    }

    // Pass 2: every field, now that every copy exists to be referred to.
    copier.Seal();
    for (const auto& [from, to] : components) {
        copier.Enter(*from);
        CopyObjectFields(*from, *to, copier);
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
    const CloneResult result = Clone(original, parent, nullptr);
    if (result.root == nullptr) return nullptr;
    return BringCopyToLife(*result.root, original, parent);
}

Component* Instantiate(const Component& original, Transform* parent) {
    GameObject* object = original.GetGameObject();
    if (object == nullptr || !original.IsAlive()) {
        LogError("Instantiate: the component " + original.GetName() + " is destroyed or on no object");
        return nullptr;
    }
    const CloneResult result = Clone(*object, parent, &original);
    if (result.root == nullptr) return nullptr;
    const Ref<Component> match(result.match);
    BringCopyToLife(*result.root, *object, parent);
    return match.Get();
}

}  // namespace engine
