#pragma once
// The content of one run: indexes the content folder (RuntimeOptions::contentDir) on first use,
// loads assets on demand and keeps ONE live instance per asset file for the run, owned here
// (the objects live in the runtime's table; nothing else destroys them). Main thread only.
//
// Content format (JSON; every asset file carries "guid": 32 lower-case hex digits):
//   ".prefab"  {"guid": g, "root": tree}                  an inert object template
//   ".scene"   {"guid": g, "objects": [tree, ...]}         see SceneLoader.h
//   ".asset"   {"guid": g, "class": "Name", "name": n, "fields": {...}}   name defaults to the
//              file name without extension; the class derives from engine::Asset
//   text       any other file with a "<file>.meta" sidecar {"guid": g}: a TextAsset
//   tree       {"name": n, "active": true, "layer": 0, "id": "local id",
//               "components": [{"class": "Name", "id": "local id", "fields": {...}}],
//               "children": [tree, ...]}   every key optional; a "Transform" entry names the
//              object's own transform. A template root's name defaults to the file name.
//   fields     as engine/core/FieldCodec.h: {"ref": local id}, {"guid": g}, null. A file sets
//              only what differs from the C++ member initialisers.
// Loading reads in two passes and registers the instance before its fields are read, so
// references resolve in any order and asset cycles work. Faults are one error line each,
// naming the file and the field; the piece keeps its defaults and loading goes on. No
// exception of the JSON library ends the game: numbers out of range and nesting limits are
// in ContentJson.h; a tree deeper than Transform::MaxDepth levels is left out.
//
// Unloading: Release drops an asset from the cache at once (a later load reads the file
// again); the released object itself is destroyed by DestroyReleased (the resource store's
// UnloadUnusedAssets), except a template with live copies, which waits until they are gone.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentIndex.h"
#include "engine/core/GameObject.h"

namespace engine {

class AssetDatabase {
public:
    AssetDatabase();
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    std::filesystem::path ContentDir() const;
    // Scans on first use; scan faults are logged then.
    const ContentIndex& Index();
    // Scans again (content written after the first use). Loaded instances stay.
    void Refresh();

    // Null when the GUID is unknown, names a scene, or the file can't be read.
    Object* LoadGuid(std::string_view guid);
    // A project path ("Assets/..."); unsafe paths are refused with an error line.
    Object* LoadProjectPath(std::string_view projectPath);
    // The file's JSON object; faults logged as "<projectPath>: ...".
    std::optional<Json> ReadJson(std::string_view projectPath);

    // For readers resolving {"guid": g}: reports a malformed or unknown GUID, a scene, or an
    // asset that can't be loaded through the context.
    Object* ResolveReference(const std::string& guid, ReadContext& context);

    // The entry of a loaded (or released, not yet destroyed) asset; null for anything else.
    const ContentEntry* EntryOf(const Object* object);
    bool IsCached(std::string_view guid) const;

    bool Release(Object* object);
    // Returns how many released objects were destroyed (deferred to the frame's flush point).
    int DestroyReleased();
    // Instantiate reports copies of templates, so a released template outlives its copies.
    void NoteCopy(const GameObject& original, GameObject& copy);

private:
    struct Record {
        std::string guid;
        Ref<Object> object;
        bool released = false;
        bool isTemplate = false;
        std::vector<Ref<GameObject>> copies;
        std::size_t prunedAt = 8;
    };

    Object* Load(const ContentEntry& entry);
    Object* LoadTemplate(const ContentEntry& entry);
    Object* LoadAsset(const ContentEntry& entry);
    Object* LoadText(const ContentEntry& entry);
    void Register(const ContentEntry& entry, Object& object);
    void CheckClasses();

    std::optional<ContentIndex> _index;
    std::map<std::string, ObjectId, std::less<>> _cached;
    std::map<ObjectId, Record> _records;
};

}  // namespace engine
