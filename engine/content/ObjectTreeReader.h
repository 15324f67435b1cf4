#pragma once
// Builds object trees (a scene's contents, a template) from their JSON in two passes, so that
// references may point anywhere in the file: Build creates every object and component inert
// (as template objects, no hooks) and records its local id; ReadFields then reads every
// component's fields, resolving {"ref": id} in this file and {"guid": g} through the asset
// database. The caller keeps the JSON alive until ReadFields is done, then owns the trees
// (a template stays inert; a scene brings its roots to life). Each fault is one error line
// "<file>: field '<object path>.<what>': <message>" and the piece keeps its defaults. A tree
// more than Transform::MaxDepth levels deep is refused whole, with one error line.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace engine {

class ObjectTreeReader final : public ReadContext {
public:
    explicit ObjectTreeReader(std::string fileName) { file = std::move(fileName); }

    // `where` names the node in error lines when the node itself is malformed ("root",
    // "objects[2]"); `defaultName` is used when the node has no name. Null when the node is not
    // an object.
    GameObject* Build(const Json& node, const std::string& where, std::string_view defaultName);
    void ReadFields();

    Object* ResolveLocal(const std::string& localId) override;
    Object* ResolveGuid(const std::string& guid) override;

    // Reports at a path given whole (structural faults, outside any field).
    void ErrorAt(const std::string& path, const std::string& message);

private:
    struct PendingFields {
        Ref<Component> component;
        const Json* fields;
        std::string path;  // "<object path>.<class name>"
    };

    GameObject* BuildNode(const Json& node, GameObject* parent, const std::string& parentPath, const std::string& where,
                          std::string_view defaultName);
    void BuildComponent(GameObject& object, const Json& entry, const std::string& objectPath, const std::string& where);
    void AddId(const Json& id, const std::string& where, Object& target);

    std::map<std::string, ObjectId, std::less<>> _ids;
    std::vector<PendingFields> _pending;
    // Every component read, in file order, told once all fields are set.
    std::vector<Ref<Component>> _read;
};

}  // namespace engine
