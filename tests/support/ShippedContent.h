#pragma once
// A copy of the shipped content for a test binary of one layer. The shipped content also holds
// assets of the layers above (skins, ads), whose classes a lower layer's binary does not have;
// the content index would report each of them. The copy leaves out every asset file whose
// class is not registered here, so a layer's test sees the shipped content its own classes
// can read. Assets the copied scenes reference must belong to this layer or below.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ClassInfo.h"

namespace testsupport {

inline void CopyShippedContent(const std::filesystem::path& shipped, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    fs::copy(shipped, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::vector<fs::path> unknown;
    for (const auto& entry : fs::recursive_directory_iterator(to)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".asset") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const auto json = nlohmann::json::parse(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), nullptr, false);
        if (!json.is_object() || !json.contains("class") || !json["class"].is_string()) continue;
        if (engine::ClassRegistry::Find(json["class"].get<std::string>()) == nullptr) unknown.push_back(entry.path());
    }
    for (const fs::path& path : unknown) fs::remove(path);
}

}  // namespace testsupport
