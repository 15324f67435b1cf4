#include "engine/save/SaveStore.h"

#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string Printable(std::string_view name) {
    std::string text(name.substr(0, 80));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return text;
}

}  // namespace

bool IsPlainSaveFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

SaveStore::SaveStore(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
    if (ec) LogError("Save folder '" + _dataDir.string() + "' cannot be created (" + ec.message() + ")");
}

SaveStore::~SaveStore() = default;

SaveFile& SaveStore::File(std::string_view name) {
    if (name.empty()) name = DefaultFileName;
    if (const auto it = _files.find(name); it != _files.end()) return *it->second;
    if (!IsPlainSaveFileName(name)) {
        LogError("Save file name '" + Printable(name) +
                 "' is refused (it must be a plain file name); the call acts on an empty in-memory file");
        _scratch = std::make_unique<SaveFile>(std::filesystem::path(), "Save file '" + Printable(name) + "'");
        return *_scratch;
    }
    auto file = std::make_unique<SaveFile>(_dataDir / std::string(name), "Save file '" + std::string(name) + "'");
    return *_files.emplace(std::string(name), std::move(file)).first->second;
}

}  // namespace engine
