/*
 * Cuts the extension off path text and makes sure a folder exists, taking file system failures as
 * error codes.
 */
#include "framework/assets/PathUtils.h"

#include <system_error>

#include "engine/log/Log.h"

namespace Quenlow::ResourcesFramework {

std::string PathUtils::RemovePathExtension(std::string_view str) {
    if (str.size() < 2) return {};
    // Searching back from size - 2 skips the final character: "a.b." starts at index 2 and finds
    // the dot at 1.
    const std::size_t dot = str.rfind(CHAR_DOT, str.size() - 2);
    // A leading dot does not count, so ".cfg" gives an empty result.
    if (dot == std::string_view::npos || dot < 1) return {};
    return std::string(str.substr(0, dot));
}

bool PathUtils::CheckDirectory(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return true;
    std::filesystem::create_directories(path, error);
    if (error || !std::filesystem::is_directory(path, error)) {
        engine::LogError("PathUtils: can't create the folder " + path.string() + (error ? ": " + error.message() : std::string()));
        return false;
    }
    return true;
}

}  // namespace Quenlow::ResourcesFramework
