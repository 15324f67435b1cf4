// Scripted input as the executable takes it with --input FILE: the script is read from its
// file, fed to the input system, and the executable's input trace (play-area canvas, event
// system, pointer listener, touch-drag reader) receives what it produces over a bounded run of
// frames. Steps due after the run are parsed but never played; seeds keep their frames and
// times small so the fuzzer works where the steps run.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/InputTrace.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "fuzz/FuzzSupport.h"

namespace {

// 64 frames of 50 ms: frames 1..64 and times up to 3.2 s.
constexpr int Frames = 64;
constexpr double FrameSeconds = 0.05;
// Frames still run once every step has been played, for what the last step set off.
constexpr int FramesAfterTheEnd = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > fuzz::MaxInputBytes) return -1;
    fuzz::FuzzRuntime fuzzRuntime;
    const std::filesystem::path file = fuzzRuntime.DataDir() / "fuzz.input";
    fuzz::WriteFile(file, fuzz::AsText(data, size));
    std::shared_ptr<engine::ScriptedInput> script = engine::ScriptedInput::FromFile(file);
    if (!script) return 0;
    engine::Input::Current().AddSource(script);
    InputTrace::Create();
    int framesLeftAfterTheEnd = FramesAfterTheEnd;
    for (int frame = 0; frame < Frames && framesLeftAfterTheEnd > 0; ++frame) {
        fuzzRuntime.Frame(FrameSeconds);
        if (script->Finished()) --framesLeftAfterTheEnd;
    }
    return 0;
}
