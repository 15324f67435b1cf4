#include "framework/assets/GuidMapper.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Quenlow::ResourcesFramework {

GuidMapper::State& GuidMapper::GetState() { return engine::Runtime::Current().Service<State>(); }

bool GuidMapper::IsParsed() { return GetState().parsed; }

namespace {
bool IsSafeProjectPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}
}  // namespace

void GuidMapper::Parse(const std::string& text) {
    State& state = GetState();
    state.parsed = true;
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.size() <= GuidLength) {
            engine::LogError("GuidMapper.Error line " + std::to_string(lineNumber) + " is too short: " + line);
            continue;
        }
        std::string guid = line.substr(0, GuidLength);
        std::string path = line.substr(GuidLength);
        if (!IsSafeProjectPath(path)) {
            engine::LogError("GuidMapper.Error line " + std::to_string(lineNumber) + " has an unsafe path: " + path);
            continue;
        }
        auto [it, inserted] = state.paths.emplace(std::move(guid), std::move(path));
        if (!inserted) engine::LogError("GuidMapper.Error GUID given twice, the first is kept: " + it->first);
    }
}

void GuidMapper::EnsureParsed() {
    State& state = GetState();
    if (state.parsed) return;
    const std::filesystem::path file = engine::Runtime::Current().Options().contentDir / "Data" / FileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        state.parsed = true;
        engine::LogError("GuidMapper.Error can't find file : " + file.string());
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    Parse(buffer.str());
}

std::optional<std::string> GuidMapper::GetPath(const std::string& guid) {
    EnsureParsed();
    const State& state = GetState();
    if (auto it = state.paths.find(guid); it != state.paths.end()) return it->second;
    return std::nullopt;
}

}  // namespace Quenlow::ResourcesFramework
