/*
 * Builds a table of the content files below a folder and answers lookups by GUID, project path and
 * resource path. Scan lists the files, reads the GUID of each one that matters, drops those with
 * faults or duplicate GUIDs, and has Rebuild derive the three lookup maps. The maps hold positions
 * in _entries, so they must be rebuilt whenever entries are removed. Lookups return pointers into
 * that vector, which stay good only while the index is neither changed nor destroyed.
 */
#include "engine/content/ContentIndex.h"

#include <algorithm>
#include <optional>

#include "engine/content/ContentFile.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Logs a fault and adds it to the caller's tally; count is null when the caller doesn't want one.
struct Counter {
    int* count;
    void Error(std::string text) const {
        LogError(std::move(text));
        if (count != nullptr) ++*count;
    }
};

// The guid of a parsed content file (or of a .meta sidecar), reported under `file`.
std::optional<std::string> GuidOf(const nlohmann::json& json, const std::string& file, const Counter& errors) {
    const auto it = json.find("guid");
    if (it == json.end()) {
        errors.Error(file + ": field 'guid': missing");
        return std::nullopt;
    }
    if (!it->is_string()) {
        errors.Error(file + ": field 'guid': expected a string");
        return std::nullopt;
    }
    const std::string guid = it->get<std::string>();
    if (!IsGuid(guid)) {
        errors.Error(file + ": field 'guid': expected 32 lower-case hexadecimal digits, got '" + guid + "'");
        return std::nullopt;
    }
    return guid;
}

// Takes the path twice: file is the one opened, name the one relative to the root that appears in
// messages.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, const std::string& name, const Counter& errors) {
    const auto text = ReadWholeFile(file);
    if (!text) {
        errors.Error(name + ": can't be read");
        return std::nullopt;
    }
    // Members dropped for numbers out of range are the loader's to report, when it reads the file.
    auto json = ParseContentJson(*text, name, false);
    // ParseContentJson has written its one line already.
    if (!json && errors.count != nullptr) ++*errors.count;
    return json;
}

// These kinds carry their GUID inside the file; others need a sidecar.
bool IsStructured(std::string_view extension) {
    return extension == ".prefab" || extension == ".asset" || extension == ".scene";
}

}  // namespace

// A fault in one file leaves out that file only, and the scan goes on. An empty root gives an
// empty index without an error, while a root that is not a folder is reported.
ContentIndex ContentIndex::Scan(const std::filesystem::path& root, int* errorCount) {
    ContentIndex index;
    const Counter errors{errorCount};
    if (root.empty()) return index;
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        errors.Error("Content folder '" + root.string() + "' does not exist");
        return index;
    }
    std::vector<std::string> files;
    // The error_code forms are used so that an unreadable folder ends the walk with a reported
    // error instead of an exception. Files found up to then are still indexed.
    auto it = std::filesystem::recursive_directory_iterator(root, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        // The generic form has '/' between the parts on every platform, as the path helpers and
        // lookups expect.
        files.push_back(std::filesystem::relative(it->path(), root, error).generic_string());
    }
    if (error) errors.Error("Content folder '" + root.string() + "' could not be fully read: " + error.message());
    // Sorted first so that "first wins" for duplicate GUIDs does not depend on the file system.
    std::sort(files.begin(), files.end());

    std::vector<ContentEntry> found;
    for (const std::string& file : files) {
        const std::string_view extension = Extension(file);
        ContentEntry entry;
        if (IsStructured(extension)) {
            auto json = ReadJson(root / file, file, errors);
            if (!json) continue;
            auto guid = GuidOf(*json, file, errors);
            if (!guid) continue;
            entry.guid = *guid;
            entry.projectPath = file;
            if (extension == ".prefab") {
                entry.kind = ContentKind::Template;
            } else if (extension == ".scene") {
                entry.kind = ContentKind::Scene;
            } else {
                entry.kind = ContentKind::Asset;
                const auto type = json->find("class");
                // The class is only checked for being a string here; whether such a class exists
                // is left to the user of the index.
                if (type == json->end() || !type->is_string()) {
                    errors.Error(file + ": field 'class': " + (type == json->end() ? "missing" : "expected a string"));
                    continue;
                }
                entry.className = type->get<std::string>();
            }
        } else if (extension == ".meta") {
            // "notes.txt.meta" stands for "notes.txt", and the entry made below carries the path
            // of that file, not of the sidecar.
            const std::string target = file.substr(0, file.size() - extension.size());
            // Sidecars of folders and of structured files carry nothing for us.
            if (target.empty() || IsStructured(Extension(target)) || Extension(target) == ".meta") continue;
            // A sidecar whose file is gone is passed over without an error.
            if (!std::filesystem::is_regular_file(root / target, error)) continue;
            auto json = ReadJson(root / file, file, errors);
            if (!json) continue;
            auto guid = GuidOf(*json, file, errors);
            if (!guid) continue;
            entry.guid = *guid;
            entry.projectPath = target;
            entry.kind = ContentKind::Text;
        } else {
            continue;
        }
        // Stays empty for files outside a resources folder, which Rebuild then keeps out of the
        // resource map.
        entry.resourcePath = ResourcePathOf(entry.projectPath);
        found.push_back(std::move(entry));
    }
    // Text assets are found through their sidecar, which sorts after them; restore path order.
    std::stable_sort(found.begin(), found.end(),
                     [](const ContentEntry& a, const ContentEntry& b) { return a.projectPath < b.projectPath; });
    // Maps each GUID to the path that took it first, so that the error can name both files. With
    // the same GUID in "A.prefab" and "B.prefab", the former stays and the latter is left out.
    std::map<std::string, std::string, std::less<>> seen;
    for (ContentEntry& entry : found) {
        auto [at, inserted] = seen.emplace(entry.guid, entry.projectPath);
        if (!inserted) {
            errors.Error(entry.projectPath + ": field 'guid': GUID " + entry.guid + " is already used by " + at->second +
                         "; this file is left out");
            continue;
        }
        index._entries.push_back(std::move(entry));
    }
    index.Rebuild();
    return index;
}

// Starts from empty maps, because one removed entry shifts the positions of all that follow it.
void ContentIndex::Rebuild() {
    _byGuid.clear();
    _byPath.clear();
    _byResource.clear();
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const ContentEntry& entry = _entries[i];
        _byGuid.emplace(entry.guid, i);
        _byPath.emplace(entry.projectPath, i);
        if (!entry.resourcePath.empty()) _byResource[entry.resourcePath].push_back(i);
    }
}

const ContentEntry* ContentIndex::FindGuid(std::string_view guid) const {
    const auto it = _byGuid.find(guid);
    return it == _byGuid.end() ? nullptr : &_entries[it->second];
}

const ContentEntry* ContentIndex::FindPath(std::string_view projectPath) const {
    const auto it = _byPath.find(projectPath);
    return it == _byPath.end() ? nullptr : &_entries[it->second];
}

// Several files can share a resource path, as extensions are cut off: "Hero.prefab" and
// "Hero.asset" in one folder both give "Hero". They come back in project path order, and the list
// is empty when nothing matches.
std::vector<const ContentEntry*> ContentIndex::FindResource(std::string_view resourcePath) const {
    std::vector<const ContentEntry*> result;
    if (const auto it = _byResource.find(resourcePath); it != _byResource.end())
        for (std::size_t i : it->second) result.push_back(&_entries[i]);
    return result;
}

// The view must not point into an entry of this index, since the strings move while entries are
// erased. An unknown GUID changes nothing and skips the rebuild.
void ContentIndex::Remove(std::string_view guid) {
    const auto before = _entries.size();
    std::erase_if(_entries, [guid](const ContentEntry& entry) { return entry.guid == guid; });
    if (_entries.size() != before) Rebuild();
}

}  // namespace engine
