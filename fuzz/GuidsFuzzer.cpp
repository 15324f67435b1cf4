// The "guids" file of the packaged data folder, read by both of its readers: the GUID map the
// game parses at start-up (GuidMapper), then asked for every GUID it kept and for one it
// cannot hold, and the build's check that compares the file with a fresh generation from the
// content (GuidMapDifference), over a content folder that holds nothing else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/GuidMap.h"
#include "framework/assets/GuidMapper.h"
#include "fuzz/FuzzSupport.h"

using Quenlow::ResourcesFramework::GuidMapper;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > fuzz::MaxInputBytes) return -1;
    fuzz::FuzzRuntime fuzzRuntime;
    fuzz::WriteFile(engine::GuidMapFile(fuzzRuntime.ContentDir()), fuzz::AsText(data, size));
    GuidMapper::RuntimeInitialize();
    std::vector<std::string> guids;
    for (const auto& [guid, path] : GuidMapper::GuidMap()) guids.push_back(guid);
    for (const std::string& guid : guids) GuidMapper::GuidToAssetPath(guid);
    GuidMapper::GuidToAssetPath(std::string(GuidMapper::GuidLength, '0'));
    engine::GuidMapDifference(fuzzRuntime.ContentDir());
    return 0;
}
