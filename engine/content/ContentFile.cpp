/*
 * Helpers for the paths and raw bytes of content files. CheckContentPath is the gate to pass
 * before a path is joined to the content root: it logs what ContentPathProblem finds. The other
 * functions take paths and texts apart without logging, and ReadWholeFile reports failure only
 * through an empty optional, so the caller words the error.
 */
#include "engine/content/ContentFile.h"

#include <fstream>
#include <sstream>

#include "engine/log/Log.h"

namespace engine {

std::string ContentPathProblem(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.find('\0') != std::string_view::npos) return "contains a NUL character";
    if (path.find('\\') != std::string_view::npos) return "contains a backslash";
    if (path.front() == '/') return "is absolute";
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('/', start);
        // Only a whole part counts: "a/../b" is refused, while "a..b" passes. The last part is
        // tested too, before the loop ends.
        const std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == "..") return "contains a '..' part";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {};
}

std::string PrintablePath(std::string_view path) {
    std::string text;
    for (char c : path) {
        if (c == '\0') {
            text += "\\0";
        } else {
            text += c;
        }
    }
    return text;
}

bool CheckContentPath(std::string_view path, std::string_view what) {
    const std::string problem = ContentPathProblem(path);
    if (problem.empty()) return true;
    LogError("Refused " + std::string(what) + " '" + PrintablePath(path) + "': " + problem);
    return false;
}

// The dot is included, as in ".prefab". A dot in a folder name doesn't count: "a.b/c" has no
// extension.
std::string_view Extension(std::string_view projectPath) {
    const std::size_t slash = projectPath.rfind('/');
    const std::size_t dot = projectPath.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return projectPath.substr(dot);
}

std::string FileStem(std::string_view projectPath) {
    const std::size_t slash = projectPath.rfind('/');
    std::string_view name = slash == std::string_view::npos ? projectPath : projectPath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A name that starts with its only dot is kept whole, so ".hidden" doesn't become empty.
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

std::string ResourcePathOf(std::string_view projectPath) {
    static constexpr std::string_view folder = "Resources/";
    const std::size_t at = projectPath.find(folder);
    if (at == std::string_view::npos) return {};
    std::string_view rest = projectPath.substr(at + folder.size());
    // Extension looks no further back than the last '/', so dots in folder names survive the cut.
    rest = rest.substr(0, rest.size() - Extension(rest).size());
    return std::string(rest);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    // A folder opens as a stream on Linux and reads as nothing.
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Tells a read error from an empty file, which gives an empty string and not nullopt.
    if (in.bad()) return std::nullopt;
    return std::move(buffer).str();
}

std::string DropBom(std::string text) {
    // The compare is limited to 3 characters, and shorter texts simply don't match.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

bool IsGuid(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace engine
