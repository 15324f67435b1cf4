#pragma once
// The GUID map: asset GUID -> project path, read once per run from the "guids" file of the
// packaged data folder (UTF-8, one entry per line, the 32-character GUID followed at once by the
// project path). A missing file is one error line and leaves the map empty for the run. Lines
// that are too short, do not start with a GUID, repeat a GUID (the first stays) or give a path
// that could leave the content folder are skipped with one error line each. Main thread only.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Quenlow::ResourcesFramework {

class GuidMapper {
public:
    static constexpr std::size_t GuidLength = 32;

    static std::string GuidsPath();
    // The start-up hook of the application: parses and nothing else.
    static void RuntimeInitialize();
    // Reads the file on the first call only; later calls return at once. Parsing is synchronous,
    // so the callback is never called.
    static void Parse(const std::function<void()>& callback = {});
    // Parses when needed; empty when the GUID is unknown.
    static std::string GuidToAssetPath(std::string_view guid);

    // As parsed so far (empty before the first parse).
    static const std::unordered_map<std::string, std::string>& GuidMap();
    static bool IsParsed();

private:
    struct State {
        std::unordered_map<std::string, std::string> guidMap;
        bool isParsed = false;
    };
    static State& GetState();
    static void AddLine(State& state, std::string_view line, int lineNumber);
};

}  // namespace Quenlow::ResourcesFramework
