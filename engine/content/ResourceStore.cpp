/*
 * Finds assets by resource path and reads files from the packaged data folder. A load narrows the
 * index entries by kind and class, loads the candidates one by one through the AssetDatabase, and
 * stops at the first whose live object passes the type filter. The asynchronous forms meet in
 * CompleteLater, which puts the same Load on the main-thread queue. The class keeps no state of
 * its own; the cache and its release belong to the AssetDatabase.
 */
#include "engine/content/ResourceStore.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentFile.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Judges by the index entry alone, so that assets which can't fit are not loaded just to be
// rejected. For a template and a component class the answer is only "perhaps": Filter looks at the
// root's components once it is loaded.
bool MayMatch(const ContentEntry& entry, const ClassInfo& type) {
    switch (entry.kind) {
        case ContentKind::Template:
            return GameObject::StaticClass().IsA(type) || type.IsA(Component::StaticClass());
        case ContentKind::Asset: {
            const ClassInfo* own = ClassRegistry::Find(entry.className);
            // An asset whose class is not registered matches nothing, not even a request for
            // Object.
            return own != nullptr && own->IsA(type);
        }
        case ContentKind::Text: return TextAsset::StaticClass().IsA(type);
        case ContentKind::Scene: return false;
    }
    return false;
}

Object* Filter(Object* loaded, const ClassInfo& type) {
    if (loaded == nullptr) return nullptr;
    if (loaded->GetClass().IsA(type)) return loaded;
    if (auto* root = dynamic_cast<GameObject*>(loaded); root != nullptr && type.IsA(Component::StaticClass())) {
        // Components are tried in the object's own order, and one that is no longer alive is
        // passed over. Children of the root are not searched.
        for (Component* component : root->Components())
            if (component->IsAlive() && component->GetClass().IsA(type)) return component;
    }
    return nullptr;
}

}  // namespace

Object* ResourceStore::Load(std::string_view resourcePath, const ClassInfo& type) {
    if (!CheckContentPath(resourcePath, "resource path")) return nullptr;
    AssetDatabase& database = Runtime::Current().Service<AssetDatabase>();
    // The GUIDs are copied first, so no pointer into the index is held while LoadGuid runs.
    std::vector<std::string> candidates;
    for (const ContentEntry* entry : database.Index().FindResource(resourcePath))
        if (MayMatch(*entry, type)) candidates.push_back(entry->guid);
    // Several entries can share a resource path, such as a template and a text. The first in index
    // order that fits wins, and the rest are not loaded.
    for (const std::string& guid : candidates)
        if (Object* found = Filter(database.LoadGuid(guid), type)) return found;
    return nullptr;
}

// The call's frame number travels with the task. A call in frame 10 that is drained while the
// count is still 10 is posted again, and loads once the count has moved on. `type` is kept as a
// bare pointer, so the ClassInfo must outlive the wait.
void ResourceStore::CompleteLater(long frame, std::string path, const ClassInfo* type, std::function<void(Object*)> completed) {
    Runtime& runtime = Runtime::Current();
    runtime.MainThread().Post([frame, path = std::move(path), type, completed = std::move(completed)]() mutable {
        Runtime& current = Runtime::Current();
        // A call made before this frame's drain would otherwise complete in its own frame.
        if (current.GetTime().FrameCount() == frame) {
            CompleteLater(frame, std::move(path), type, std::move(completed));
            return;
        }
        // An empty path stands for one refused at the call: it completes with null and logs
        // nothing further.
        Object* result = path.empty() ? nullptr : current.Service<ResourceStore>().Load(path, *type);
        completed(result);
    });
}

Task<Object*> ResourceStore::LoadAsync(std::string_view resourcePath, const ClassInfo& type) {
    TaskCompletionSource<Object*> source;
    Task<Object*> task = source.GetTask();
    // The callback holds its own copy of the source, which keeps the result deliverable after this
    // function has returned.
    LoadAsync(resourcePath, type, [source](Object* result) mutable { source.SetResult(result); });
    return task;
}

void ResourceStore::LoadAsync(std::string_view resourcePath, const ClassInfo& type, std::function<void(Object*)> completed) {
    // Calling an empty std::function throws, so a missing callback becomes one that does nothing.
    if (!completed) completed = [](Object*) {};
    // Refused at the call, so the error line points at the caller's frame; completes empty.
    std::string path = CheckContentPath(resourcePath, "resource path") ? std::string(resourcePath) : std::string();
    CompleteLater(Runtime::Current().GetTime().FrameCount(), std::move(path), &type, std::move(completed));
}

bool ResourceStore::Unload(Object* asset) { return Runtime::Current().Service<AssetDatabase>().Release(asset); }

int ResourceStore::UnloadUnusedAssets() { return Runtime::Current().Service<AssetDatabase>().DestroyReleased(); }

std::filesystem::path ResourceStore::DataFolder() const {
    const std::filesystem::path content = Runtime::Current().Options().contentDir;
    // With no content folder set the result stays empty instead of becoming a relative "Data",
    // which would be looked up in the working directory. Both readers below test for that.
    return content.empty() ? std::filesystem::path() : content / "Data";
}

bool ResourceStore::DataFileExists(std::string_view name) const {
    if (!CheckContentPath(name, "data file")) return false;
    const std::filesystem::path folder = DataFolder();
    std::error_code error;
    // The error_code overload turns a file system failure into false instead of an exception.
    return !folder.empty() && std::filesystem::is_regular_file(folder / std::string(name), error);
}

std::optional<std::string> ResourceStore::ReadDataFile(std::string_view name) const {
    if (!CheckContentPath(name, "data file")) return std::nullopt;
    const std::filesystem::path folder = DataFolder();
    if (folder.empty()) return std::nullopt;
    auto text = ReadWholeFile(folder / std::string(name));
    if (!text) return std::nullopt;
    return DropBom(std::move(*text));
}

}  // namespace engine
