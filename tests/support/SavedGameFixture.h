#pragma once
// A game whose save folder outlives its runtime, so a test can restart on the same save
// (Restart) and forge entries the way an edited file holds them (Forge). Every start makes the
// settings assets of MakeConfigs() again, as content is loaded again, and a GameManager that
// holds them. Unclaimed error lines fail the test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"
#include "tests/support/LogCheck.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestGameManager.h"

class SavedGameFixture : public ::testing::Test {
private:
    // Declared first: the runtime closes its save files before the folder goes.
    TempDir _saveFolder{"game-saved"};
    LogCheck _log;

protected:
    // Type tags of the save format.
    static constexpr int IntTag = 2;
    static constexpr int Int64Tag = 3;
    static constexpr int FloatTag = 4;
    static constexpr int StringTag = 6;
    static constexpr int JsonTag = 7;

    void SetUp() override { Start(); }
    void TearDown() override { _log.FailOnUnclaimedErrors(); }

    // The settings assets of one run, made in that run's runtime.
    virtual std::vector<engine::Asset*> MakeConfigs() { return {}; }

    // Ends this run (unclaimed error lines so far fail the test) and starts the next one on
    // the same save folder.
    void Restart() {
        _log.FailOnUnclaimedErrors();
        _log.Capture()->Clear();
        runtime.reset();
        Start();
    }

    engine::SaveStore& Save() { return runtime->Save(); }
    void Forge(const std::string& key, int typeTag, std::string text, std::string_view file = {}) {
        Save().WriteRaw(key, typeTag, std::move(text), file);
    }
    const std::filesystem::path& SaveFolder() const { return _saveFolder.Path(); }

    void ExpectErrors(int count, std::string_view fragment = {}) { _log.Expect(engine::LogLevel::Error, count, fragment); }
    void ExpectLog(engine::LogLevel level, int count, std::string_view fragment = {}) { _log.Expect(level, count, fragment); }
    std::shared_ptr<engine::LogCapture> Log() const { return _log.Capture(); }

    template <class T>
    static T* NewAsset(const std::string& name, const nlohmann::json& fields = nlohmann::json::object()) {
        T* asset = engine::CurrentObjects().Create<T>();
        asset->SetName(name);
        if (!fields.empty()) testsupport::ConfigureFields(*asset, fields);
        return asset;
    }

    std::optional<engine::Runtime> runtime;

private:
    void Start() {
        runtime.emplace(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>(), .dataDir = _saveFolder.Path()});
        runtime->GetLog().AddSink(_log.Capture());
        testsupport::MakeGameManager(MakeConfigs());
    }
};
