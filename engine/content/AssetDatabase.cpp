/*
 * Loads content files into live objects on demand and tracks them until they are unloaded. A GUID
 * or path is looked up in the index, and LoadGuid returns the cached instance or hands the entry
 * to the loader for its kind, which registers the new object. Two maps share the bookkeeping:
 * _cached leads from a GUID to the instance handed out now, _records from an instance id to its
 * origin, release state and copies. Release clears the first at once, while the second keeps the
 * object known until DestroyReleased takes it, so a released instance and its reloaded successor
 * can exist side by side.
 */
#include "engine/content/AssetDatabase.h"

#include <algorithm>

#include "engine/content/Asset.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ObjectFields.h"
#include "engine/content/ObjectTreeReader.h"
#include "engine/content/TextAsset.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Fields of a settings or data asset: no local ids, GUIDs through the database.
class AssetReadContext final : public ReadContext {
public:
    // The file name goes into the base class's member, which has no constructor argument for it
    // here. The database is held by reference and must outlive the context.
    AssetReadContext(AssetDatabase& database, std::string fileName) : _database(database) { file = std::move(fileName); }
    Object* ResolveLocal(const std::string& localId) override {
        Error("no object or component with id '" + localId + "' in this file (an asset file has no local ids)");
        return nullptr;
    }
    Object* ResolveGuid(const std::string& guid) override { return _database.ResolveReference(guid, *this); }
    // The scope object adds the path for the length of this one call, so the error names the field
    // and later errors are not affected.
    void ErrorAt(const std::string& path, const std::string& message) {
        PathScope scope(*this, path);
        Error(message);
    }

private:
    AssetDatabase& _database;
};

// Works with any context that has ErrorAt, so that templates and assets share it. Unknown keys are
// only reported and loading goes on; an empty key is shown as "" so that the message still names
// something.
template <class Context>
void ReportUnknownKeys(const Json& json, std::initializer_list<std::string_view> known, Context& context) {
    for (auto it = json.begin(); it != json.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            context.ErrorAt(it.key().empty() ? std::string("\"\"") : it.key(), "unknown field");
}

}  // namespace

AssetDatabase::AssetDatabase() = default;
AssetDatabase::~AssetDatabase() = default;

std::filesystem::path AssetDatabase::ContentDir() const { return Runtime::Current().Options().contentDir; }

// The index is stored before CheckClasses runs, because that method works on _index directly.
// Pointers to entries obtained from here are good only until the next Refresh.
const ContentIndex& AssetDatabase::Index() {
    if (!_index) {
        _index = ContentIndex::Scan(ContentDir());
        CheckClasses();
    }
    return *_index;
}

// Replaces the index only. _cached and _records are left alone, so a loaded asset is still
// returned from the cache even if its file has changed since.
void AssetDatabase::Refresh() {
    _index.reset();
    Index();
}

// Removes asset entries whose class is not registered, doesn't derive from Asset or is abstract,
// with one error line for each.
void AssetDatabase::CheckClasses() {
    // Reported here rather than at load, so that a bad class is seen at start-up even when
    // nothing asks for the asset, and type filters never see an entry that can't be made.
    std::vector<std::string> dropped;
    for (const ContentEntry& entry : _index->Entries()) {
        if (entry.kind != ContentKind::Asset) continue;
        const ClassInfo* type = ClassRegistry::Find(entry.className);
        std::string problem;
        if (type == nullptr) {
            problem = "unknown class '" + entry.className + "'";
        } else if (!type->IsA(Asset::StaticClass())) {
            problem = "'" + entry.className + "' is not an asset class";
        } else if (type->IsAbstract()) {
            problem = "'" + entry.className + "' is abstract";
        }
        if (problem.empty()) continue;
        LogError(entry.projectPath + ": field 'class': " + problem);
        // The GUID is copied and the removal put off until after the loop, since Remove shifts the
        // very entries being walked.
        dropped.push_back(entry.guid);
    }
    for (const std::string& guid : dropped) _index->Remove(guid);
}

std::optional<Json> AssetDatabase::ReadJson(std::string_view projectPath) {
    if (!CheckContentPath(projectPath, "content path")) return std::nullopt;
    const std::string name(projectPath);
    const auto text = ReadWholeFile(ContentDir() / name);
    if (!text) {
        LogError(name + ": can't be read");
        return std::nullopt;
    }
    return ParseContentJson(*text, name);
}

// Only looks: unlike LoadGuid it neither loads the file nor forgets a cached instance that has
// died.
bool AssetDatabase::IsCached(std::string_view guid) const {
    const auto it = _cached.find(guid);
    if (it == _cached.end()) return false;
    const Object* object = CurrentObjects().Resolve(it->second);
    return object != nullptr && object->IsAlive();
}

// The cache is asked first, so an instance already loaded is returned without touching the index.
// An unknown GUID gives null without an error line; ResolveReference is the variant that reports.
Object* AssetDatabase::LoadGuid(std::string_view guid) {
    if (const auto it = _cached.find(guid); it != _cached.end()) {
        Object* object = CurrentObjects().Resolve(it->second);
        if (object != nullptr && object->IsAlive()) return object;
        // Destroyed by someone else: forget it and read the file again.
        _records.erase(it->second);
        // Erased last, because the line before still reads the instance id through this iterator.
        _cached.erase(it);
    }
    const ContentEntry* entry = Index().FindGuid(guid);
    return entry == nullptr ? nullptr : Load(*entry);
}

Object* AssetDatabase::LoadProjectPath(std::string_view projectPath) {
    if (!CheckContentPath(projectPath, "content path")) return nullptr;
    const ContentEntry* entry = Index().FindPath(projectPath);
    // Goes through LoadGuid rather than straight to Load, so that loading by path and by GUID
    // share one instance.
    return entry == nullptr ? nullptr : LoadGuid(entry->guid);
}

Object* AssetDatabase::Load(const ContentEntry& entry) {
    // Copied: loading reports and nests, and the caller's entry must not be relied on meanwhile.
    const ContentEntry copy = entry;
    try {
        switch (copy.kind) {
            case ContentKind::Template: return LoadTemplate(copy);
            case ContentKind::Asset: return LoadAsset(copy);
            case ContentKind::Text: return LoadText(copy);
            // Scenes are not objects that can be handed out, so asking for one gives null, without
            // an error line here.
            case ContentKind::Scene: return nullptr;
        }
    } catch (const std::exception& error) {
        // Fields catch their own; this is for the file's structure, so that no content ends the game.
        LogError(copy.projectPath + ": " + ExceptionText(error) + "; the file is left out");
    }
    return nullptr;
}

// Makes the object the current instance for its GUID. A record of an earlier, released instance
// stays, because records are keyed by instance id and not by GUID.
void AssetDatabase::Register(const ContentEntry& entry, Object& object) {
    const ObjectId id = object.GetInstanceId();
    _cached[entry.guid] = id;
    Record record;
    record.guid = entry.guid;
    record.object = Ref<Object>(&object);
    record.isTemplate = entry.kind == ContentKind::Template;
    _records[id] = std::move(record);
}

// Two passes: Build makes the object tree, then ReadFields fills it in. A missing root or a failed
// Build registers nothing, so a later request tries the file again.
Object* AssetDatabase::LoadTemplate(const ContentEntry& entry) {
    const auto json = ReadJson(entry.projectPath);
    if (!json) return nullptr;
    ObjectTreeReader reader(entry.projectPath);
    ReportUnknownKeys(*json, {"guid", "root"}, reader);
    const auto root = json->find("root");
    if (root == json->end()) {
        reader.ErrorAt("root", "missing");
        return nullptr;
    }
    GameObject* object = reader.Build(*root, "root", FileStem(entry.projectPath));
    if (object == nullptr) return nullptr;
    // Must come before ReadFields: a field that refers back to this GUID then finds the instance
    // in the cache instead of loading the file again without end.
    Register(entry, *object);
    reader.ReadFields();
    return object;
}

// Makes the object from its registered class, names it and then reads its fields. Faults in the
// name or the fields are reported, but the asset is still returned with its defaults.
Object* AssetDatabase::LoadAsset(const ContentEntry& entry) {
    const ClassInfo* type = ClassRegistry::Find(entry.className);
    // CheckClasses has removed such entries from the index already; the test is repeated because
    // Create needs a concrete asset class.
    if (type == nullptr || !type->IsA(Asset::StaticClass()) || type->IsAbstract()) return nullptr;
    const auto json = ReadJson(entry.projectPath);
    if (!json) return nullptr;
    AssetReadContext context(*this, entry.projectPath);
    ReportUnknownKeys(*json, {"guid", "class", "name", "fields"}, context);
    Object* object = CurrentObjects().Adopt(type->Create());
    std::string name = FileStem(entry.projectPath);
    if (const auto it = json->find("name"); it != json->end()) {
        if (it->is_string()) {
            name = it->get<std::string>();
        } else {
            context.ErrorAt("name", "expected a string");
        }
    }
    object->SetName(std::move(name));
    // Registered before the fields are read, so that two assets referring to each other both
    // resolve.
    Register(entry, *object);
    if (const auto fields = json->find("fields"); fields != json->end()) {
        if (fields->is_object()) {
            ReadObjectFields(*object, *fields, context);
        } else {
            context.ErrorAt("fields", "expected an object");
        }
    }
    return object;
}

Object* AssetDatabase::LoadText(const ContentEntry& entry) {
    if (!CheckContentPath(entry.projectPath, "content path")) return nullptr;
    const auto text = ReadWholeFile(ContentDir() / entry.projectPath);
    if (!text) {
        LogError(entry.projectPath + ": can't be read");
        return nullptr;
    }
    auto* asset = CurrentObjects().Create<TextAsset>();
    asset->SetName(FileStem(entry.projectPath));
    // The byte order mark is dropped so that it doesn't show up as the first character of the
    // text.
    asset->SetText(DropBom(*text));
    Register(entry, *asset);
    return asset;
}

// Each way to fail gives its own message through the context, which knows the file and field
// holding the reference. The result is null in all of them.
Object* AssetDatabase::ResolveReference(const std::string& guid, ReadContext& context) {
    if (!IsGuid(guid)) {
        context.Error("malformed GUID '" + guid + "' (expected 32 lower-case hexadecimal digits)");
        return nullptr;
    }
    const ContentEntry* entry = Index().FindGuid(guid);
    if (entry == nullptr) {
        context.Error("no asset has the GUID " + guid);
        return nullptr;
    }
    if (entry->kind == ContentKind::Scene) {
        context.Error("GUID " + guid + " is the scene " + entry->projectPath + ", which can't be referenced");
        return nullptr;
    }
    // Copied before loading, since the entry pointer should not be used after a load that may
    // nest.
    const std::string path = entry->projectPath;
    Object* object = LoadGuid(guid);
    if (object == nullptr) context.Error("the asset " + path + " (GUID " + guid + ") could not be loaded");
    return object;
}

const ContentEntry* AssetDatabase::EntryOf(const Object* object) {
    if (object == nullptr) return nullptr;
    const auto it = _records.find(object->GetInstanceId());
    // The id alone is not enough: the record must still refer to this very object.
    if (it == _records.end() || it->second.object.Get() != object) return nullptr;
    return Index().FindGuid(it->second.guid);
}

// Takes the asset out of the cache but destroys nothing. Releasing the same asset again changes
// nothing and still returns true; null or an object without a record is logged and gives false.
bool AssetDatabase::Release(Object* object) {
    const auto it = object == nullptr ? _records.end() : _records.find(object->GetInstanceId());
    if (it == _records.end() || it->second.object.Get() != object) {
        LogError("Unload: " + (object ? "'" + object->GetName() + "'" : std::string("nothing")) + " is not a loaded asset");
        return false;
    }
    Record& record = it->second;
    if (!record.released) {
        record.released = true;
        // The GUID may by now stand for a newer instance, which must stay cached, so the entry is
        // erased only if it holds this object's id.
        if (const auto cached = _cached.find(record.guid); cached != _cached.end() && cached->second == it->first)
            _cached.erase(cached);
    }
    return true;
}

// Walks all records, forgets those whose object is gone, and collects released objects with no
// live copy left. Those still having copies keep their record and are looked at again on the next
// call.
int AssetDatabase::DestroyReleased() {
    std::vector<Object*> doomed;
    for (auto it = _records.begin(); it != _records.end();) {
        Record& record = it->second;
        Object* object = record.object.Get();
        if (object == nullptr) {
            it = _records.erase(it);
            continue;
        }
        std::erase_if(record.copies, [](const Ref<GameObject>& copy) { return copy.Get() == nullptr; });
        if (record.released && record.copies.empty()) {
            doomed.push_back(object);
            it = _records.erase(it);
            continue;
        }
        ++it;
    }
    // Destroyed only after the walk, when their records are gone and no iterator into the map is
    // in use.
    for (Object* object : doomed) Object::Destroy(object);
    return static_cast<int>(doomed.size());
}

// Copies of anything but a registered template are ignored.
void AssetDatabase::NoteCopy(const GameObject& original, GameObject& copy) {
    const auto it = _records.find(original.GetInstanceId());
    if (it == _records.end() || !it->second.isTemplate) return;
    Record& record = it->second;
    record.copies.emplace_back(&copy);
    // Pools copy one template many times; prune now and then so the list tracks live copies.
    if (record.copies.size() >= record.prunedAt) {
        std::erase_if(record.copies, [](const Ref<GameObject>& c) { return c.Get() == nullptr; });
        // The limit doubles with the live copies, which keeps the cost per copy low: 8 live copies
        // move it to 16, while 2 live ones leave it at the minimum of 8.
        record.prunedAt = std::max<std::size_t>(8, record.copies.size() * 2);
    }
}

}  // namespace engine
