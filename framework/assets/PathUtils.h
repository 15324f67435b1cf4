#pragma once
// Path text helpers of the asset tools. The recursive directory deletion of the editor tooling is
// deliberately not part of the run-time library: nothing in the game may delete folders.
#include <filesystem>
#include <string>
#include <string_view>

namespace Quenlow::ResourcesFramework {

class PathUtils {
public:
    static constexpr char CHAR_DOT = '.';

    // The text before the last '.' at index 1 or later, the final character not counted
    // ("a.b" -> "a", "a.b." -> "a"); empty in every other case, a text without a dot included.
    static std::string RemovePathExtension(std::string_view str);
    // Creates the folder (and its parents) when missing; false with an error line on failure.
    static bool CheckDirectory(const std::filesystem::path& path);
};

}  // namespace Quenlow::ResourcesFramework
