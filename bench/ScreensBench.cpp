// Cost of showing and hiding a screen without animation (target: at most 20 us for the pair),
// through the screens manager and on the screen alone. The screen is a menu-like one: canvas,
// raycaster, four buttons as screen components and two control elements, one waiting for the
// other.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/screens/ButtonBase.h"
#include "framework/screens/ScreensManager.h"

namespace {

class BenchScreen : public ScreenBase {
    ENGINE_CLASS(BenchScreen, ScreenBase)

public:
    // Replaces the whole list of control elements and takes it by value, so a caller's temporary
    // is moved in rather than copied.
    void Wire(std::vector<engine::Ref<ScreenControlElementBase>> elements) { controlElements = std::move(elements); }
};

class BenchElement : public ScreenControlElementBase {
    ENGINE_CLASS(BenchElement, ScreenControlElementBase)

public:
    // Assigns a one-entry list, so a second call replaces the earlier wait instead of adding to
    // it.
    void WaitFor(ScreenControlElementBase* other) { _waitElements = {other}; }
};

// Builds the hierarchy from the root down and calls Create() last, once the four buttons and both
// control elements are attached and wired. A null parent leaves the screen at the top level.
BenchScreen* MakeScreen(engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create("BenchScreen");
    object->GetTransform().SetParent(parent, false);
    object->AddComponent<engine::Canvas>();
    object->AddComponent<engine::GraphicRaycaster>();
    auto* screen = object->AddComponent<BenchScreen>();
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* button = engine::GameObject::Create("Button" + std::to_string(i));
        button->GetTransform().SetParent(&object->GetTransform(), false);
        button->AddComponent<engine::Button>();
        button->AddComponent<ButtonBase>();
    }
    BenchElement* elements[2];
    // The loop variable is a reference to the array slot, so assigning it below fills elements[0]
    // and elements[1] for the wiring.
    for (BenchElement*& element : elements) {
        engine::GameObject* child = engine::GameObject::Create("Element");
        child->GetTransform().SetParent(&object->GetTransform(), false);
        child->AddComponent<engine::CanvasGroup>();
        element = child->AddComponent<BenchElement>();
    }
    elements[1]->WaitFor(elements[0]);
    // The waiting element is listed first, so list order runs against wait order: elements[1]
    // comes before elements[0], which it waits for.
    screen->Wire({elements[1], elements[0]});
    screen->Create();
    return screen;
}

void BM_ManagerShowAndHideScreen(benchmark::State& state) {
    // Declared first, so it is destroyed after the other locals that use it.
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>()});
    engine::GameObject::Create("ScreensManager")->AddComponent<ScreensManager>();
    // Instance() is dereferenced unchecked, so the manager component has to be added before this
    // line.
    ScreensManager& manager = *ScreensManager::Instance();
    BenchScreen* screen = MakeScreen(nullptr);
    // One show request is shared by every iteration, which keeps its allocation out of the timed
    // loop.
    auto info = std::make_shared<ScreenBaseShowInfo>();
    info->ShouldShowWithAnimation = false;
    const ScreenBaseHideInfo hide{.ShouldHideWithAnimation = false};
    for (auto _ : state) {
        manager.ShowScreen(screen, info);
        manager.HideScreen(*screen, hide);
    }
    // Checked once after the loop, so it adds nothing to the timing; it sees only the state left
    // by the last hide.
    if (screen->IsActive()) state.SkipWithError("the screen did not hide");
    // One item is a full show and hide pair.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ManagerShowAndHideScreen);

// Creates no ScreensManager and drives the screen directly, so the difference from the benchmark
// above is roughly the manager's share.
void BM_ScreenShowAndHide(benchmark::State& state) {
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>()});
    BenchScreen* screen = MakeScreen(nullptr);
    auto info = std::make_shared<ScreenBaseShowInfo>();
    info->ShouldShowWithAnimation = false;
    const ScreenBaseHideInfo hide{.ShouldHideWithAnimation = false};
    for (auto _ : state) {
        // The show info enters through Initialize, so it is repeated before every Show.
        screen->Initialize(info);
        screen->Show();
        screen->Hide(hide);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScreenShowAndHide);

}  // namespace
