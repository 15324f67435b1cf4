// The project's physics settings file (PhysicsSettings.json at the content root), read from
// disk as content installation reads it. Whatever it set is then used: the layer table is
// read back, and a box falls onto a floor on two other layers for a few physics steps, so a
// setting taken in that the world can't handle (gravity, solver counts, the collision matrix)
// shows here rather than in a level.
#include <cstddef>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSettingsFile.h"
#include "engine/physics/Rigidbody.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr int FloorLayer = 8;
constexpr int BoxLayer = 9;
constexpr int Frames = 3;

void DropBoxOnFloor() {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(FloorLayer);
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    engine::GameObject* box = engine::GameObject::Create("Box");
    box->SetLayer(BoxLayer);
    box->GetTransform().SetPosition({0, 0.6f, 0});
    box->AddComponent<engine::BoxCollider>();
    box->AddComponent<engine::Rigidbody>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > fuzz::MaxInputBytes) return -1;
    fuzz::FuzzRuntime fuzzRuntime;
    fuzz::WriteFile(fuzzRuntime.ContentDir() / engine::PhysicsSettingsFileName, fuzz::AsText(data, size));
    engine::InstallPhysicsSettings(fuzzRuntime.Get());
    const engine::PhysicsLayers& layers = engine::CurrentPhysicsLayers();
    for (int a = 0; a < engine::PhysicsLayers::Count; ++a) {
        layers.NameToLayer(layers.LayerToName(a));
        for (int b = 0; b < engine::PhysicsLayers::Count; ++b) layers.GetIgnoreLayerCollision(a, b);
    }
    DropBoxOnFloor();
    for (int frame = 0; frame < Frames; ++frame) fuzzRuntime.Frame(0.02);
    return 0;
}
