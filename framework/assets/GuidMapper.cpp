/*
 * Builds the GUID lookup in a State held as a service of the current runtime. Parse takes the file
 * as one string, cuts it into lines and hands each non-empty one to AddLine, which checks length,
 * GUID and path in that order before storing the pair. GuidToAssetPath parses on demand, while
 * GuidMap and IsParsed only report the present state, so Parse must have run before their answers
 * mean anything.
 */
#include "framework/assets/GuidMapper.h"

#include "engine/content/ContentFile.h"
#include "engine/content/ResourceStore.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace Quenlow::ResourcesFramework {

namespace {

constexpr std::string_view FileName = "guids";

// The content root's own checks, plus the absolute forms that have no leading '/' here: a drive
// ("C:/...") or a URL ("file:///..."), which the packaged map never holds.
std::string PathProblem(std::string_view path) {
    std::string problem = engine::ContentPathProblem(path);
    if (!problem.empty()) return problem;
    // Only the part before the first '/' is examined: "C:/Art/a.png" gives "C:" and is refused,
    // while a colon further along, as in "Art/a:/b.png", passes this test.
    const std::string_view first = path.substr(0, path.find('/'));
    if (!first.empty() && first.back() == ':') return "is absolute";
    return {};
}

}  // namespace

GuidMapper::State& GuidMapper::GetState() { return engine::Runtime::Current().Service<State>(); }

std::string GuidMapper::GuidsPath() {
    return (engine::Runtime::Current().Service<engine::ResourceStore>().DataFolder() / FileName).string();
}

void GuidMapper::RuntimeInitialize() { Parse(); }

void GuidMapper::Parse(const std::function<void()>& /*callback*/) {
    State& state = GetState();
    if (state.isParsed) return;
    // Set first: whatever happens below, the file is read at most once per run.
    state.isParsed = true;
    const std::optional<std::string> text = engine::Runtime::Current().Service<engine::ResourceStore>().ReadDataFile(FileName);
    if (!text) {
        engine::LogError("GuidMapper.Error can't find file : " + GuidsPath());
        return;
    }
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        // The last line may have no line end; end then becomes the text size, start moves past it
        // and the loop stops.
        if (end == std::string::npos) end = text->size();
        std::string_view line(text->data() + start, end - start);
        start = end + 1;
        // Blank lines are counted too, so the number in an error matches the line in the file.
        ++lineNumber;
        // A map saved with Windows line ends would otherwise carry '\r' in every path.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) AddLine(state, line, lineNumber);
    }
}

void GuidMapper::AddLine(State& state, std::string_view line, int lineNumber) {
    const std::string where = "GuidMapper.Error line " + std::to_string(lineNumber) + " of " + GuidsPath();
    // Exactly 32 characters would be a GUID with no path, so the shortest line that gets through
    // has 33.
    if (line.size() <= GuidLength) {
        engine::LogError(where + " is too short for a GUID and a path: " + engine::PrintablePath(line));
        return;
    }
    // The cut is by position alone: in a 40-character line the path is the last 8 characters, and
    // a space after the GUID would count as part of the path.
    const std::string_view guid = line.substr(0, GuidLength);
    const std::string_view path = line.substr(GuidLength);
    if (!engine::IsGuid(guid)) {
        engine::LogError(where + " does not start with a GUID of 32 lower-case hexadecimal digits: " + engine::PrintablePath(line));
        return;
    }
    if (const std::string problem = PathProblem(path); !problem.empty()) {
        engine::LogError(where + " is skipped, its path " + problem + ": " + engine::PrintablePath(path));
        return;
    }
    // emplace leaves an existing entry untouched and returns it, which is how the first path stays
    // and the error can quote it.
    const auto [it, inserted] = state.guidMap.emplace(std::string(guid), std::string(path));
    if (!inserted)
        engine::LogError(where + " repeats the GUID " + it->first + "; it keeps the first path " + it->second + ", not " + std::string(path));
}

std::string GuidMapper::GuidToAssetPath(std::string_view guid) {
    Parse();
    const State& state = GetState();
    const auto it = state.guidMap.find(std::string(guid));
    return it == state.guidMap.end() ? std::string() : it->second;
}

// This is the live map, so a reference taken before the first Parse shows the entries once it has
// run.
const std::unordered_map<std::string, std::string>& GuidMapper::GuidMap() { return GetState().guidMap; }

bool GuidMapper::IsParsed() { return GetState().isParsed; }

}  // namespace Quenlow::ResourcesFramework
