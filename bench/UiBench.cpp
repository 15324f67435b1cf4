// One pointer press through the interface: a finger goes down and up on one element of a
// canvas of 500 images, as the event system handles it in two frames (input sampling, hit test,
// pointer-down; then hit test, pointer-up and click). The pressed tile is the first one drawn,
// so the topmost-first hit test walks every element before it finds it: the worst case.
// Goal: at most 20 µs per press. BM_UiPointerPress times the press and its release (two hit
// tests, down, up and click); BM_UiPointerDown times the press alone, the release untimed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace {

class PressCounter final : public engine::Behaviour,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerClickHandler {
    ENGINE_CLASS(PressCounter, engine::Behaviour)

public:
    int events = 0;
    void OnPointerDown(const engine::PointerEventData&) override { ++events; }
    void OnPointerUp(const engine::PointerEventData&) override { ++events; }
    void OnPointerClick(const engine::PointerEventData&) override { ++events; }
};

engine::GameObject* Element(const char* name, engine::GameObject& parent, engine::Rect area) {
    engine::GameObject* object = engine::GameObject::Create(name, engine::RectTransform::StaticClass());
    object->GetTransform().SetParent(&parent.GetTransform(), false);
    auto& rect = static_cast<engine::RectTransform&>(object->GetTransform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(area.Size());
    rect.SetAnchoredPosition(area.Position());
    return object;
}

// The canvas of 500 images, the event system and the finger that presses the first tile.
class PressScene {
public:
    PressScene() : _runtime(engine::RuntimeOptions{.clock = _clock}), _input(engine::Input::Current()) {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas", engine::RectTransform::StaticClass());
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
        // 10 panels of 49 tiles plus the panels' own backgrounds: 500 images.
        for (int p = 0; p < 10; ++p) {
            engine::GameObject* panel = Element("Panel", *canvas, {0, static_cast<float>(p) * 190, 1080, 180});
            panel->AddComponent<engine::Image>()->SetRaycastTarget(p == 0);
            for (int t = 0; t < 49; ++t) {
                engine::GameObject* tile =
                    Element("Tile", *panel, {static_cast<float>(t % 10) * 100 + 10, static_cast<float>(t / 10) * 35, 90, 30});
                tile->AddComponent<engine::Image>();
                if (p == 0 && t == 0) _target = tile->AddComponent<PressCounter>();
            }
        }
        _system = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        _clock->Advance(0.02);
        _runtime.RunFrame();
    }

    void Down() { Dispatch(engine::InputEventType::FingerDown); }
    void Up() { Dispatch(engine::InputEventType::FingerUp); }
    int Events() const { return _target->events; }

private:
    void Dispatch(engine::InputEventType type) {
        _input.Post({type, 0, {20, 10}});
        _input.Sample();
        _system->Update();
    }

    std::shared_ptr<engine::ManualClock> _clock = std::make_shared<engine::ManualClock>();
    engine::Runtime _runtime;
    engine::Input& _input;
    PressCounter* _target = nullptr;
    engine::EventSystem* _system = nullptr;
};

bool Reaches(PressScene& scene, benchmark::State& state) {
    scene.Down();
    scene.Up();
    if (scene.Events() == 3) return true;
    state.SkipWithError("the press does not reach the first tile as down, up and click");
    return false;
}

void BM_UiPointerPress(benchmark::State& state) {
    PressScene scene;
    if (!Reaches(scene, state)) return;
    for (auto _ : state) {
        scene.Down();
        scene.Up();
        benchmark::DoNotOptimize(scene.Events());
    }
}
BENCHMARK(BM_UiPointerPress);

void BM_UiPointerDown(benchmark::State& state) {
    PressScene scene;
    if (!Reaches(scene, state)) return;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Down();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        scene.Up();
        benchmark::DoNotOptimize(scene.Events());
    }
}
BENCHMARK(BM_UiPointerDown)->UseManualTime();

}  // namespace
