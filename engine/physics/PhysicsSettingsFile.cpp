/*
 * Reads the JSON physics settings found in the content directory and applies them to the current
 * runtime's layers, world and solver settings. Read turns the text into a Parsed, checking each
 * value on the way, and returns the first problem as a message. Nothing from the file is applied
 * until the whole of it has passed, so a bad value late in the file can't leave half of the
 * settings in force. Layer names and matrix go back to the built-in ones on each install, whether
 * or not a file is there.
 */
#include "engine/physics/PhysicsSettingsFile.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentFile.h"
#include "engine/content/SceneLoader.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// An empty optional means that the file does not give the setting, and ApplyPhysicsSettings then
// leaves the current value alone.
struct Parsed {
    std::optional<std::array<std::string, PhysicsLayers::Count>> names;
    std::vector<std::pair<std::string, std::string>> ignoredPairs;
    std::optional<Vector3> gravity;
    std::optional<int> solverIterations;
    std::optional<int> velocityIterations;
    std::optional<float> maxDepenetration;
    std::optional<bool> queriesHitTriggers;
};

std::optional<float> FiniteNumber(const Json& json) {
    if (!json.is_number() || !std::isfinite(json.get<double>())) return std::nullopt;
    return json.get<float>();
}

// Where the parser is, as a field path ("gravity.y", "layers[3]"), for the error line of a
// value the library refuses while reading it.
class FieldTracker {
public:
    bool Track(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // Frames nest as the JSON does, so the last one is the innermost object or array.
                _frames.push_back({event == Json::parse_event_t::array_start, 0, {}});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                _frames.pop_back();
                // The closed object or array was itself a value in its parent, so it counts as a
                // finished element there: after the first pair in a list of pairs, the index goes
                // from 0 to 1.
                Completed();
                break;
            case Json::parse_event_t::key: _frames.back().key = parsed.get<std::string>(); break;
            case Json::parse_event_t::value: Completed(); break;
        }
        // True tells the library to keep the value it has just read; false would drop it from the
        // result.
        return true;
    }

    std::string Path() const {
        std::string path;
        for (const Frame& frame : _frames) {
            if (frame.array) {
                // The index counts finished elements, so it names the one being read: with two
                // done in "layers", the path ends in "[2]".
                path += "[" + std::to_string(frame.index) + "]";
            } else if (!frame.key.empty()) {
                path += (path.empty() ? "" : ".") + frame.key;
            }
        }
        return path;
    }

private:
    struct Frame {
        bool array;
        std::size_t index;  // of the element being read
        std::string key;    // of the value being read
    };
    void Completed() {
        if (!_frames.empty() && _frames.back().array) ++_frames.back().index;
    }
    std::vector<Frame> _frames;
};

// The library's message without its exception tag, and without the text it last read, which
// is the file's own bytes.
std::string LibraryMessage(const Json::exception& error) {
    std::string message = error.what();
    if (const std::size_t tag = message.find("] "); !message.empty() && message.front() == '[' && tag != std::string::npos)
        message.erase(0, tag + 2);
    if (const std::size_t read = message.find("; last read"); read != std::string::npos) message.erase(read);
    constexpr std::size_t MaxLength = 160;
    if (message.size() > MaxLength) message = message.substr(0, MaxLength) + "...";
    return message;
}

// The problem with the file, or "" when it is good; `field` follows the key being read.
std::string Parse(const Json& json, Parsed& out, std::string& field) {
    if (!json.is_object()) return "expected a JSON object";
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        field = key;
        if (key == "layers") {
            if (!value.is_array() || value.size() > PhysicsLayers::Count) return "'layers': expected a list of at most 32 names";
            // Layers past the end of the list keep an empty name.
            std::array<std::string, PhysicsLayers::Count> names;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_string()) return "'layers[" + std::to_string(i) + "]': expected a string";
                names[i] = value[i].get<std::string>();
                // Empty names may repeat, as they mark unnamed layers; of two equal names,
                // NameToLayer would find just the first.
                for (std::size_t j = 0; j < i; ++j)
                    if (!names[i].empty() && names[j] == names[i]) return "'layers': \"" + names[i] + "\" named twice";
            }
            // These two checks also refuse a list shorter than three names, whose missing entries
            // are empty.
            if (names[0] != "Default") return "'layers[0]': must be \"Default\"";
            if (names[PhysicsLayers::IgnoreRaycastLayer] != "Ignore Raycast") return "'layers[2]': must be \"Ignore Raycast\"";
            out.names = names;
        } else if (key == "ignoredLayerPairs") {
            if (!value.is_array()) return "'ignoredLayerPairs': expected a list of name pairs";
            for (std::size_t i = 0; i < value.size(); ++i) {
                const Json& pair = value[i];
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                    return "'ignoredLayerPairs[" + std::to_string(i) + "]': expected two layer names";
                out.ignoredPairs.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
            }
        } else if (key == "gravity") {
            // A component left out counts as 0, so {"y": -5} gives (0, -5, 0); one that is present
            // but not a finite number stays empty and fails below.
            const auto x = value.is_object() && value.contains("x") ? FiniteNumber(value["x"]) : std::optional<float>(0.0f);
            const auto y = value.is_object() && value.contains("y") ? FiniteNumber(value["y"]) : std::optional<float>(0.0f);
            const auto z = value.is_object() && value.contains("z") ? FiniteNumber(value["z"]) : std::optional<float>(0.0f);
            if (!value.is_object() || !x || !y || !z || value.size() > 3) return "'gravity': expected {\"x\", \"y\", \"z\"} finite numbers";
            out.gravity = Vector3{*x, *y, *z};
        } else if (key == "defaultSolverIterations" || key == "defaultSolverVelocityIterations") {
            // Compared as long long before the conversion to int, so 4294967297 is refused instead
            // of shrinking to a value in range.
            if (!value.is_number_integer() || value.get<long long>() < 1 || value.get<long long>() > 255)
                return "'" + key + "': expected a whole number from 1 to 255";
            (key == "defaultSolverIterations" ? out.solverIterations : out.velocityIterations) = value.get<int>();
        } else if (key == "defaultMaxDepenetrationVelocity") {
            const auto number = FiniteNumber(value);
            if (!number || *number < 0) return "'" + key + "': expected a number not below 0";
            out.maxDepenetration = number;
        } else if (key == "queriesHitTriggers") {
            if (!value.is_boolean()) return "'" + key + "': expected true or false";
            out.queriesHitTriggers = value.get<bool>();
        } else {
            return "'" + key + "': unknown setting";
        }
    }
    // Pair names are checked against the file's own layer names.
    PhysicsLayers names;
    // Must wait until the loop is done: the library's objects iterate in key order, so
    // "ignoredLayerPairs" comes before "layers". The check uses a scratch object, which starts
    // with the built-in names and leaves the runtime's layers untouched.
    if (out.names)
        for (int i = 0; i < PhysicsLayers::Count; ++i) names.SetLayerName(i, (*out.names)[i]);
    for (const auto& [a, b] : out.ignoredPairs)
        for (const std::string& name : {a, b})
            if (names.NameToLayer(name) < 0) return "'ignoredLayerPairs': no layer named \"" + name + "\"";
    return {};
}

// Every exception of the JSON library, while parsing or reading, ends here as the problem
// with the field it was in.
std::string Read(const std::string& text, Parsed& out) {
    // Declared outside the try block because the handler still reads them after the throw.
    FieldTracker where;
    std::string field;
    try {
        const Json json = Json::parse(text, [&where](int, Json::parse_event_t event, Json& parsed) { return where.Track(event, parsed); });
        return Parse(json, out, field);
    } catch (const Json::exception& error) {
        // No field read yet: the text itself failed to parse.
        const bool parsing = field.empty();
        // The tracker knows the place while the text is being parsed; after that, `field` does.
        const std::string at = parsing ? where.Path() : field;
        return (at.empty() ? "" : "'" + at + "': ") + (parsing ? "not valid JSON: " : "") + LibraryMessage(error);
    }
}

}  // namespace

bool ApplyPhysicsSettings(const std::string& text, const std::string& source) {
    PhysicsLayers& layers = CurrentPhysicsLayers();
    PhysicsWorld& world = CurrentPhysicsWorld();
    // Done before reading, so that a file with a problem leaves the built-in names and matrix
    // rather than those of an earlier install.
    layers.Reset();
    Parsed parsed;
    const std::string problem = Read(DropBom(text), parsed);
    if (!problem.empty()) {
        LogError(source + ": " + problem + "; the built-in physics settings hold");
        return false;
    }
    if (parsed.names)
        for (int i = 0; i < PhysicsLayers::Count; ++i) layers.SetLayerName(i, (*parsed.names)[i]);
    // Needs the names set above. Parse has looked up both names in an equal set, so neither lookup
    // gives -1.
    for (const auto& [a, b] : parsed.ignoredPairs) layers.IgnoreLayerCollision(layers.NameToLayer(a), layers.NameToLayer(b));
    if (parsed.gravity) world.SetGravity(*parsed.gravity);
    PhysicsSettings& solver = CurrentPhysicsSettings();
    if (parsed.solverIterations) solver.solverIterations = *parsed.solverIterations;
    if (parsed.velocityIterations) solver.solverVelocityIterations = *parsed.velocityIterations;
    if (parsed.maxDepenetration) world.SetDefaultMaxDepenetrationVelocity(*parsed.maxDepenetration);
    if (parsed.queriesHitTriggers) world.SetQueriesHitTriggers(*parsed.queriesHitTriggers);
    return true;
}

bool InstallPhysicsSettings(Runtime& runtime) {
    const std::filesystem::path file = runtime.Options().contentDir / PhysicsSettingsFileName;
    std::error_code error;
    // The overload with an error code does not throw; a failed check counts as no file, which is a
    // valid setup and returns true.
    if (runtime.Options().contentDir.empty() || !std::filesystem::exists(file, error)) {
        CurrentPhysicsLayers().Reset();
        return true;
    }
    const std::optional<std::string> text = ReadWholeFile(file);
    // Unlike a missing file, one that exists but can't be read is reported as a failure.
    if (!text) {
        CurrentPhysicsLayers().Reset();
        LogError(std::string(PhysicsSettingsFileName) + ": can't be read; the built-in physics settings hold");
        return false;
    }
    return ApplyPhysicsSettings(*text, PhysicsSettingsFileName);
}

// Read whenever content is installed.
[[maybe_unused]] static const bool g_installStepRegistered = RegisterContentInstallStep(&InstallPhysicsSettings);

}  // namespace engine
