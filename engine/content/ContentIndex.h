#pragma once
// What the content tree holds, found by one scan: every ".prefab" (object template), ".asset"
// (settings or data asset), ".scene" and every text asset (any other file with a "<file>.meta"
// sidecar holding {"guid": ...}), with its GUID. A file that is not JSON, lacks a valid guid or
// repeats a GUID already seen (in project-path order; the first wins) is one error line and is
// left out. Runtime-independent: the guids tool scans with it too.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ContentKind { Template, Asset, Scene, Text };

struct ContentEntry {
    std::string guid;
    std::string projectPath;
    std::string resourcePath;  // empty outside a "Resources/" folder
    std::string className;     // assets only
    ContentKind kind = ContentKind::Asset;
};

class ContentIndex {
public:
    // An empty root gives an empty index without a word; a missing folder is an error line.
    // errorCount, when given, is increased by the number of error lines written.
    static ContentIndex Scan(const std::filesystem::path& root, int* errorCount = nullptr);

    // Sorted by project path (byte order).
    const std::vector<ContentEntry>& Entries() const { return _entries; }
    const ContentEntry* FindGuid(std::string_view guid) const;
    const ContentEntry* FindPath(std::string_view projectPath) const;
    // Every entry at this resource path, in project-path order.
    std::vector<const ContentEntry*> FindResource(std::string_view resourcePath) const;
    // Leaves an entry out (the database drops assets whose class it can't make).
    void Remove(std::string_view guid);

private:
    void Rebuild();

    std::vector<ContentEntry> _entries;
    std::map<std::string, std::size_t, std::less<>> _byGuid;
    std::map<std::string, std::size_t, std::less<>> _byPath;
    std::map<std::string, std::vector<std::size_t>, std::less<>> _byResource;
};

}  // namespace engine
