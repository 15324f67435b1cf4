// The touch-drag reader's work in one physics step of a running drag: find the tracked finger
// in the touch list, smooth the reference point and raise the drag report to one listener.
// Goal: at most 0.5 µs per step.
#include <benchmark/benchmark.h>

#include "engine/content/ObjectFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "framework/events/EventsManager.h"
#include "framework/input/CommonInputReader.h"

namespace {

class NoReferences final : public engine::ReadContext {
public:
    engine::Object* ResolveLocal(const std::string&) override { return nullptr; }
    engine::Object* ResolveGuid(const std::string&) override { return nullptr; }
};

// `fingers` touches are down and the reader follows the last one in the list, the worst case
// of its search: it tracked a first finger, which was then cancelled, so the drag moved to the
// last touch.
void RunDragSteps(benchmark::State& state, int fingers) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime(engine::RuntimeOptions{.clock = clock});
    engine::Input& input = engine::Input::Current();
    auto* reader = engine::GameObject::Create("Reader")->AddComponent<CommonInputReader>();
    NoReferences context;
    engine::ReadObjectFields(*reader, {{"_downEventKey", "Down"}, {"_upEventKey", "Up"}}, context);
    reader->Initialize();
    float sink = 0;
    reader->OnDrag.Add([&sink](const NewInputInfo& info) { sink += info.Magnitude; });
    auto frame = [&] {
        clock->Advance(0.02);
        runtime.RunFrame();
    };
    frame();

    input.Post({engine::InputEventType::FingerDown, 0, {100, 100}});
    frame();
    EventsManager::Instance().Send("Down");
    for (int finger = 1; finger <= fingers; ++finger)
        input.Post({engine::InputEventType::FingerDown, finger, {100.0f + static_cast<float>(finger), 100}});
    input.Post({engine::InputEventType::FingerCancel, 0, {}});
    frame();
    input.Post({engine::InputEventType::FingerMove, fingers, {300, 500}});
    frame();
    if (!reader->IsDrag() || reader->MousePosition() != engine::Vector2(300, 500)) {
        state.SkipWithError("the drag does not follow the last finger");
        return;
    }

    for (auto _ : state) {
        reader->FixedUpdate();
        benchmark::DoNotOptimize(sink);
    }
}

void BM_InputReaderDragStep(benchmark::State& state) { RunDragSteps(state, 1); }
BENCHMARK(BM_InputReaderDragStep);

void BM_InputReaderDragStepFiveFingers(benchmark::State& state) { RunDragSteps(state, 5); }
BENCHMARK(BM_InputReaderDragStepFiveFingers);

}  // namespace
