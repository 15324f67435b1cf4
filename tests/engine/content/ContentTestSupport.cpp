/*
 * Registers the small test classes, names their serialized fields and sets up the folder, runtime
 * and log that a content test runs in. The fixture's constructor points a Runtime with a manual
 * clock at the temp folder and adds the log capture as a sink. Tests then put files in that folder
 * through WriteFile, with WithGuids first turning "{Gn}" placeholders into GUIDs, and Errors reads
 * back what the engine logged about them.
 */
#include "tests/engine/content/ContentTestSupport.h"

#include "engine/core/FieldCodec.h"

namespace engine::contenttest {

ENGINE_REGISTER(Settings);
ENGINE_REGISTER(OtherSettings);
ENGINE_REGISTER(Probe);
ENGINE_REGISTER(Marker);

void Stat::DeclareFields(FieldList<Stat>& fields) { fields.Add("key", &Stat::key).Add("value", &Stat::value); }

void Settings::DeclareFields(FieldList<Settings>& fields) {
    fields.Add("_count", &Settings::_count)
        .Add("_speed", &Settings::_speed)
        .Add("_title", &Settings::_title)
        .Add("_mode", &Settings::_mode)
        .Add("_flag", &Settings::_flag)
        .Add("_next", &Settings::_next)
        .Add("_links", &Settings::_links)
        .Add("_stats", &Settings::_stats)
        .Add("_prefab", &Settings::_prefab)
        .Add("_text", &Settings::_text);
}

void OtherSettings::DeclareFields(FieldList<OtherSettings>& fields) { fields.Add("_value", &OtherSettings::_value); }

void Probe::DeclareFields(FieldList<Probe>& fields) {
    fields.Add("_hp", &Probe::_hp)
        .Add("_speed", &Probe::_speed)
        .Add("_label", &Probe::_label)
        .Add("_mode", &Probe::_mode)
        .Add("_flag", &Probe::_flag)
        .Add("_target", &Probe::_target)
        .Add("_peer", &Probe::_peer)
        .Add("_anchor", &Probe::_anchor)
        .Add("_settings", &Probe::_settings)
        .Add("_list", &Probe::_list)
        .Add("_stats", &Probe::_stats);
}

void Probe::Awake() {
    ++awakeCount;
    Runtime::Current().Service<HookLog>().entries.push_back("Awake " + GetGameObject()->GetName());
}

void Probe::OnEnable() { ++enableCount; }

void Marker::DeclareFields(FieldList<Marker>& fields) { fields.Add("_any", &Marker::_any).Add("_tag", &Marker::_tag); }

std::string Guid(int n) {
    char text[33];
    // Six fixed characters and 26 zero-padded hex digits make 32, which with the terminator fill
    // the 33 bytes exactly. Guid(7) is "c0ffee", 25 zeros and "7"; Guid(10) ends in "a".
    std::snprintf(text, sizeof text, "c0ffee%026x", static_cast<unsigned>(n));
    return text;
}

std::string WithGuids(std::string text) {
    // The next search starts where the GUID was put in; a GUID holds no "{G", so the loop moves on
    // to the next placeholder.
    for (std::size_t at = text.find("{G"); at != std::string::npos; at = text.find("{G", at)) {
        const std::size_t end = text.find('}', at);
        if (end == std::string::npos) break;
        // In "{G12}" at offset 0, end is 4, so two characters from offset 2 are read: "12".
        const int n = std::atoi(text.substr(at + 2, end - at - 2).c_str());
        text.replace(at, end - at + 1, Guid(n));
    }
    return text;
}

void WriteFile(const std::filesystem::path& root, const std::string& projectPath, const std::string& bytes) {
    const std::filesystem::path file = root / projectPath;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps "\n" and BOM bytes as given on every platform; trunc drops what an earlier
    // write left.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

RuntimeOptions OptionsFor(const std::filesystem::path& contentDir) {
    RuntimeOptions options;
    options.clock = std::make_shared<ManualClock>();
    options.contentDir = contentDir;
    return options;
}

ContentTest::ContentTest() {
    // _dir and _log are declared before _runtime, so both exist by now and outlive it.
    _runtime = std::make_unique<Runtime>(OptionsFor(_dir.Path()));
    _runtime->GetLog().AddSink(_log);
}

ContentTest::~ContentTest() = default;

std::vector<std::string> ContentTest::Errors() const {
    std::vector<std::string> lines;
    for (const LogEntry& entry : _log->Entries())
        if (entry.level == LogLevel::Error || entry.level == LogLevel::Exception) lines.push_back(entry.text);
    return lines;
}

// Compares the whole list, so a missing line, an extra one or another order fails.
void ContentTest::ExpectErrors(const std::vector<std::string>& expected) { EXPECT_EQ(Errors(), expected); }

}  // namespace engine::contenttest
