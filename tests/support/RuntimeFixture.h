#pragma once
// A fresh runtime per test on a manual clock, with its own temporary content folder and its
// log captured. Files written with WriteContent before InstallContent() become the content.
// Any error or exception line a test does not claim with ExpectLog fails it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/SceneLoader.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "tests/support/LogCheck.h"
#include "tests/support/TempDir.h"

class RuntimeFixture : public ::testing::Test {
protected:
    RuntimeFixture() { runtime.GetLog().AddSink(log); }

    void TearDown() override { _logCheck.FailOnUnclaimedErrors(); }

    void ExpectLog(engine::LogLevel level, int count, std::string_view fragment = {}) { _logCheck.Expect(level, count, fragment); }
    void ExpectErrors(int count, std::string_view fragment = {}) { ExpectLog(engine::LogLevel::Error, count, fragment); }

    // Writes a content file at its project path; JSON objects get a GUID derived from the path
    // unless they carry one.
    std::string WriteContent(const std::string& projectPath, nlohmann::json content) {
        const std::string guid = GuidFor(projectPath);
        if (content.is_object() && !content.contains("guid")) content["guid"] = guid;
        WriteText(projectPath, content.dump(2));
        return content.is_object() ? content["guid"].get<std::string>() : guid;
    }
    void WriteText(const std::string& projectPath, const std::string& text) {
        const std::filesystem::path file = contentDir / projectPath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string GuidFor(const std::string& projectPath) {
        // Deterministic 32 hex digits from the path (FNV-1a twice).
        std::uint64_t a = 1469598103934665603ull, b = 1099511628211ull ^ 0x9e3779b97f4a7c15ull;
        for (unsigned char c : projectPath) {
            a = (a ^ c) * 1099511628211ull;
            b = (b ^ c) * 0x100000001b3ull + 0x7f4a7c15ull;
        }
        char text[33];
        std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(a), static_cast<unsigned long long>(b));
        return text;
    }
    static nlohmann::json GuidRef(const std::string& projectPath) { return {{"guid", GuidFor(projectPath)}}; }
    static nlohmann::json LocalRef(const std::string& id) { return {{"ref", id}}; }

    // Indexes the content written so far, sets the scene loader and build list.
    // Tests without scenes get a build list of one empty scene.
    void InstallContent() {
        if (!std::filesystem::exists(contentDir / "BuildSettings.json")) {
            WriteContent("Assets/Scenes/Empty.scene", {{"objects", nlohmann::json::array()}});
            WriteText("BuildSettings.json", R"({"scenes": ["Assets/Scenes/Empty.scene"]})");
        }
        engine::InstallContent(runtime);
    }

    void Frame(double dt = 0.02) {
        clock->Advance(dt);
        runtime.RunFrame();
    }
    void Frames(int count, double dt = 0.02) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    // Frames until `done` holds, at most `limit`; returns how many ran (limit + 1 when it never held).
    template <class Done>
    int FramesUntil(Done done, int limit, double dt = 0.02) {
        for (int i = 1; i <= limit; ++i) {
            Frame(dt);
            if (done()) return i;
        }
        return limit + 1;
    }

private:
    TempDir _contentFolder{"game-content"};
    LogCheck _logCheck;

protected:
    const std::filesystem::path contentDir = _contentFolder.Path();
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime{engine::RuntimeOptions{.clock = clock, .contentDir = contentDir}};
    std::shared_ptr<engine::LogCapture> log = _logCheck.Capture();
};
