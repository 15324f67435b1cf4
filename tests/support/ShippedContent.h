#pragma once
// A copy of the shipped content for a test binary of one layer. The shipped content also holds
// assets of the layers above (skins, ads, locations), whose classes a lower layer's binary does
// not have; the content index would report each of them. The copy leaves out every asset file
// whose class is not registered here and every template holding a component of such a class,
// and drops the other copied files' references to them
// (list entries are removed, single references become none), so a layer's test sees the
// shipped content its own classes can read.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ClassInfo.h"

namespace testsupport {

inline void CopyShippedContent(const std::filesystem::path& shipped, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    fs::copy(shipped, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    auto isUnknown = [](const nlohmann::json& value) {
        return value.is_object() && value.contains("class") && value["class"].is_string() &&
               engine::ClassRegistry::Find(value["class"].get<std::string>()) == nullptr;
    };
    // A template is left out when any component of its tree is of an unknown class.
    auto hasUnknownComponent = [&](auto& self, const nlohmann::json& node) -> bool {
        if (!node.is_object()) return false;
        if (node.contains("components") && node["components"].is_array())
            for (const auto& component : node["components"])
                if (isUnknown(component)) return true;
        if (node.contains("children") && node["children"].is_array())
            for (const auto& child : node["children"])
                if (self(self, child)) return true;
        return false;
    };
    std::vector<fs::path> unknown;
    for (const auto& entry : fs::recursive_directory_iterator(to)) {
        const fs::path extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".asset" && extension != ".prefab")) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const auto json = nlohmann::json::parse(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), nullptr, false);
        if (!json.is_object()) continue;
        const bool drop = extension == ".asset" ? isUnknown(json) : json.contains("root") && hasUnknownComponent(hasUnknownComponent, json["root"]);
        if (drop) unknown.push_back(entry.path());
    }
    std::set<std::string> removedGuids;
    for (const fs::path& path : unknown) {
        std::ifstream file(path, std::ios::binary);
        const auto json = nlohmann::json::parse(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), nullptr, false);
        if (json.contains("guid") && json["guid"].is_string()) removedGuids.insert(json["guid"].get<std::string>());
        file.close();
        fs::remove(path);
    }
    if (removedGuids.empty()) return;
    auto isRemoved = [&](const nlohmann::json& value) {
        return value.is_object() && value.size() == 1 && value.contains("guid") && value["guid"].is_string() &&
               removedGuids.contains(value["guid"].get<std::string>());
    };
    auto drop = [&](auto& self, nlohmann::json& value) -> void {
        if (value.is_array()) {
            for (auto it = value.begin(); it != value.end();) it = isRemoved(*it) ? value.erase(it) : (self(self, *it), it + 1);
        } else if (value.is_object()) {
            for (auto& [key, member] : value.items()) {
                if (isRemoved(member)) member = nullptr;
                else self(self, member);
            }
        }
    };
    for (const auto& entry : fs::recursive_directory_iterator(to)) {
        const fs::path extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".scene" && extension != ".prefab" && extension != ".asset")) continue;
        nlohmann::json scene;
        {
            std::ifstream file(entry.path(), std::ios::binary);
            scene = nlohmann::json::parse(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), nullptr, false);
        }
        if (scene.is_discarded()) continue;
        const nlohmann::json original = scene;
        drop(drop, scene);
        if (scene == original) continue;
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << scene.dump(2);
    }
}

}  // namespace testsupport
