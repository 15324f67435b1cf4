// Cost of one camera update: the level camera following a moving target through a preset's
// offset and angle, with a shake running (goal: at most 1 us). The camera and its target sit one
// level below a level root, as in the level templates; `look` adds a look target to turn to.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "framework/camera/CameraController.h"

namespace {

void BM_CameraUpdateFollowingWithShake(benchmark::State& state) {
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>()});
    engine::Transform& level = engine::GameObject::Create("Level")->GetTransform();
    engine::GameObject* rig = engine::GameObject::Create("LevelCamera");
    rig->GetTransform().SetParent(&level, false);
    rig->AddComponent<engine::Camera>();
    auto* controller = rig->AddComponent<CameraController>();
    engine::Transform& point = engine::GameObject::Create("CameraPoint")->GetTransform();
    point.SetParent(&level, false);

    CameraInfo info;
    info.Type = "Default";
    info.PositionOffset = {0, 6, -9};
    info.Angle = {35, 0, 0};
    info.FollowSpeed = 6;
    info.LookSpeed = 8;
    controller->SetCurrentTarget(&point);
    controller->SetNewCameraInfo(info, {}, {}, true);
    if (state.range(0) != 0) {
        engine::Transform& look = engine::GameObject::Create("Look")->GetTransform();
        look.SetParent(&level, false);
        look.SetLocalPosition({0, 1, 4});
        controller->SetCurrentLookTarget(&look);
    }
    // No frame runs, so the shake's time never runs out.
    controller->Shake({1.0f, 0.1f, 0.0f, false});

    float x = 0;
    for (auto _ : state) {
        x = x > 10 ? 0 : x + 0.01f;
        point.SetLocalPosition({x, 0, x * 0.5f});
        controller->UpdateCamera(1.0f / 60, 1.0f / 60);
    }
    benchmark::DoNotOptimize(rig->GetTransform().GetLocalPosition());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CameraUpdateFollowingWithShake)->ArgName("look")->Arg(0)->Arg(1);

}  // namespace
