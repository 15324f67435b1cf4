#pragma once
// Shared by the content suites: a fresh content folder and runtime per test, a captured log so
// each test states exactly which error lines it expects, and small registered classes with
// fields of every kind the loader handles. Classes live in the "ContentTest" namespace of the
// registry so that their names can't meet other suites' classes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ResourceStore.h"
#include "engine/content/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "tests/support/TempDir.h"

namespace engine::contenttest {

enum class Mode { Idle = 0, Run = 1, Jump = 2 };

struct Stat {
    std::string key;
    int value = 0;
    static void DeclareFields(FieldList<Stat>& fields);
};

class Settings : public Asset {
    ENGINE_CLASS_IN("ContentTest", Settings, Asset)

public:
    static void DeclareFields(FieldList<Settings>& fields);

    int _count = 3;
    float _speed = 1.5f;
    std::string _title = "untitled";
    Mode _mode = Mode::Run;
    bool _flag = true;
    Ref<Settings> _next;
    std::vector<Ref<Asset>> _links;
    std::vector<Stat> _stats;
    Ref<GameObject> _prefab;
    Ref<TextAsset> _text;
    int runState = 0;  // not serialized: run-time state the one live instance carries
};

class OtherSettings : public Asset {
    ENGINE_CLASS_IN("ContentTest", OtherSettings, Asset)

public:
    static void DeclareFields(FieldList<OtherSettings>& fields);
    int _value = 7;
};

// Records its hooks in the runtime's HookLog, so tests see order across objects.
struct HookLog {
    std::vector<std::string> entries;
};

class Probe : public Behaviour {
    ENGINE_CLASS_IN("ContentTest", Probe, Behaviour)

public:
    static void DeclareFields(FieldList<Probe>& fields);
    void Awake() override;
    void OnEnable() override;

    int _hp = 10;
    float _speed = 2.0f;
    std::string _label;
    Mode _mode = Mode::Idle;
    bool _flag = false;
    Ref<GameObject> _target;
    Ref<Probe> _peer;
    Ref<Transform> _anchor;
    Ref<Settings> _settings;
    std::vector<Ref<Component>> _list;
    std::vector<Stat> _stats;
    int awakeCount = 0;
    int enableCount = 0;
};

// A second component class, so that type filters and component order have something to tell apart.
class Marker : public Component {
    ENGINE_CLASS_IN("ContentTest", Marker, Component)

public:
    static void DeclareFields(FieldList<Marker>& fields);
    Ref<Object> _any;
    int _tag = 0;
};

// "{G7}" in a text becomes the GUID Guid(7).
std::string Guid(int n);
std::string WithGuids(std::string text);

// A manual clock and the given content folder.
RuntimeOptions OptionsFor(const std::filesystem::path& contentDir);

void WriteFile(const std::filesystem::path& root, const std::string& projectPath, const std::string& bytes);

class ContentTest : public ::testing::Test {
protected:
    ContentTest();
    ~ContentTest() override;

    const std::filesystem::path& Root() const { return _dir.Path(); }
    // Written with "{Gn}" replaced by GUIDs.
    void Write(const std::string& projectPath, const std::string& text) { WriteFile(Root(), projectPath, WithGuids(text)); }
    void WriteRaw(const std::string& projectPath, const std::string& bytes) { WriteFile(Root(), projectPath, bytes); }

    Runtime& GetRuntime() { return *_runtime; }
    AssetDatabase& Database() { return _runtime->Service<AssetDatabase>(); }
    ResourceStore& Store() { return _runtime->Service<ResourceStore>(); }
    std::vector<std::string>& Hooks() { return _runtime->Service<HookLog>().entries; }

    std::vector<std::string> Errors() const;
    // Fails on every error line other than these, in this order.
    void ExpectErrors(const std::vector<std::string>& expected);
    void ExpectNoErrors() { ExpectErrors({}); }
    void ClearLog() { _log->Clear(); }

private:
    TempDir _dir{"content-test"};
    std::shared_ptr<LogCapture> _log = std::make_shared<LogCapture>();
    std::unique_ptr<Runtime> _runtime;
};

}  // namespace engine::contenttest
