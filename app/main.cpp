// The game executable: parses the options, makes the one runtime for the life of the process,
// opens the loading scene and drives frames until the game quits or the frame budget ends.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/Desktop.h"
#include "app/InputTrace.h"
#include "app/Options.h"
#include "engine/content/SceneLoader.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "framework/assets/GuidMapper.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/PngImage.h"
#include "engine/render/RenderBackend.h"
#include "engine/window/WindowBackend.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return std::filesystem::path(xdg) / "one-finger-fighter";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "one-finger-fighter";
    return std::filesystem::temp_directory_path() / "one-finger-fighter";
}

int Run(const GameOptions& options) {
    std::shared_ptr<engine::ManualClock> manualClock;
    engine::RuntimeOptions runtimeOptions;
    if (options.fixedStep > 0) {
        manualClock = std::make_shared<engine::ManualClock>();
        runtimeOptions.clock = manualClock;
    }
    runtimeOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
    runtimeOptions.contentDir = options.contentDir.empty() ? std::filesystem::path(GAME_CONTENT_DIR) : std::filesystem::path(options.contentDir);
    runtimeOptions.logToStderr = true;
    runtimeOptions.screenWidth = options.screenWidth;
    runtimeOptions.screenHeight = options.screenHeight;

    std::error_code ignored;
    std::filesystem::create_directories(runtimeOptions.dataDir, ignored);

    engine::Runtime runtime(runtimeOptions);
    if (!options.logFile.empty()) {
        auto fileSink = engine::StreamLogSink::OpenFile(options.logFile);
        if (!fileSink) {
            engine::LogError("Can't open the log file " + options.logFile);
            return 2;
        }
        runtime.GetLog().AddSink(fileSink);
    }
    if (!std::filesystem::is_directory(runtimeOptions.contentDir)) {
        engine::LogError("The content folder does not exist: " + runtimeOptions.contentDir.string());
        return 2;
    }
    const bool windowed = OpenDesktop(options, runtimeOptions.contentDir);
    if (!options.screenshot.empty() && !windowed)
        engine::LogError("Screenshot: a headless run draws no frames; " + options.screenshot + " will not be written");
    // Made before the first frame, so that every frame samples input.
    engine::Input& input = engine::Input::Current();
    if (!options.inputFile.empty()) {
        auto script = engine::ScriptedInput::FromFile(options.inputFile);
        if (!script) return 2;
        input.AddSource(std::move(script));
        InputTrace::Create();
    }
    const bool contentUsable = engine::InstallContent(runtime);
    // The GUID map is read once, at start-up, so a missing map is reported before anything runs.
    Quenlow::ResourcesFramework::GuidMapper::RuntimeInitialize();
    if (!contentUsable || runtime.Scenes().LoadScene(0) == nullptr) {
        engine::LogError("Start-up stopped: the content's build settings or its first scene can't be used");
        return 2;
    }

    // Ctrl+C stops the game as a closed window does: pause(true) and quit reach the components.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    engine::WindowBackend& window = engine::WindowBackend::Current();
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        const auto started = std::chrono::steady_clock::now();
        window.PollEvents();
        if (interrupted != 0 || runtime.App().quitRequested) break;
        if (manualClock) manualClock->Advance(options.fixedStep);
        runtime.RunFrame();
        window.Present(runtime.App().vSyncCount);
        if (runtime.App().quitRequested) break;
        // The target frame rate when the game sets one, else 60 frames a second; a manual clock
        // runs as fast as the machine allows.
        const int rate = runtime.App().targetFrameRate > 0 ? runtime.App().targetFrameRate : 60;
        if (!manualClock) std::this_thread::sleep_until(started + std::chrono::microseconds(1000000 / rate));
    }
    // Data savers save only when the application goes to the background.
    runtime.NotifyPause(true);
    runtime.NotifyQuit();
    int exitCode = runtime.App().exitCode;
    if (!options.screenshot.empty() && !windowed && exitCode == 0) exitCode = 1;
    if (!options.screenshot.empty() && windowed) {
        engine::FramePixels pixels;
        if (!engine::RenderBackend::Current().ReadPixels(pixels) || !engine::WritePng(options.screenshot, pixels)) {
            if (pixels.rgba.empty()) engine::LogError("Screenshot: no frame was drawn; " + options.screenshot + " is not written");
            if (exitCode == 0) exitCode = 1;
        }
    }
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "Error: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::cout << OptionsHelp();
        return 0;
    }
    return Run(*options);
}
