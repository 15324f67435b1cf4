#pragma once
// Maps asset GUIDs to project paths through the "guids" file of the packaged data folder:
// UTF-8 lines of a 32-character GUID followed without separator by the project path. Read once
// per run. Bad lines (too short, absolute or climbing paths) and duplicate GUIDs are logged and
// skipped; the first occurrence of a GUID wins.
#include <map>
#include <optional>
#include <string>

namespace Quenlow::ResourcesFramework {

class GuidMapper {
public:
    static constexpr const char* FileName = "guids";
    static constexpr std::size_t GuidLength = 32;

    // The project path of a GUID, or none.
    static std::optional<std::string> GetPath(const std::string& guid);
    static void Parse(const std::string& text);
    static bool IsParsed();

private:
    struct State {
        std::map<std::string, std::string, std::less<>> paths;
        bool parsed = false;
    };
    static State& GetState();
    static void EnsureParsed();
};

}  // namespace Quenlow::ResourcesFramework
