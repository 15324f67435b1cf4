// One pointer press through the interface: a finger goes down and up on one element of a
// canvas of 500 images, as the event system handles it in two frames (input sampling, hit test,
// pointer-down; then hit test, pointer-up and click). The pressed tile is the first one drawn,
// so the topmost-first hit test walks every element before it finds it: the worst case.
// Goal: at most 20 µs per press.
#include <benchmark/benchmark.h>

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

void BM_UiPointerPress(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime(engine::RuntimeOptions{.clock = clock});
    engine::Input& input = engine::Input::Current();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas", engine::RectTransform::StaticClass());
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    // 10 panels of 49 tiles plus the panels' own backgrounds: 500 images.
    PressCounter* target = nullptr;
    for (int p = 0; p < 10; ++p) {
        engine::GameObject* panel = Element("Panel", *canvas, {0, static_cast<float>(p) * 190, 1080, 180});
        panel->AddComponent<engine::Image>()->SetRaycastTarget(p == 0);
        for (int t = 0; t < 49; ++t) {
            engine::GameObject* tile = Element("Tile", *panel, {static_cast<float>(t % 10) * 100 + 10, static_cast<float>(t / 10) * 35, 90, 30});
            tile->AddComponent<engine::Image>();
            if (p == 0 && t == 0) target = tile->AddComponent<PressCounter>();
        }
    }
    auto* system = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    clock->Advance(0.02);
    runtime.RunFrame();

    auto press = [&] {
        input.Post({engine::InputEventType::FingerDown, 0, {20, 10}});
        input.Sample();
        system->Update();
        input.Post({engine::InputEventType::FingerUp, 0, {20, 10}});
        input.Sample();
        system->Update();
    };
    press();
    if (target->events != 3) {
        state.SkipWithError("the press does not reach the first tile as down, up and click");
        return;
    }
    for (auto _ : state) {
        press();
        benchmark::DoNotOptimize(target->events);
    }
}
BENCHMARK(BM_UiPointerPress);

}  // namespace
