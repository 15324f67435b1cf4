/*
 * Translates layer names into indices and bit masks through the runtime's layer table, and applies
 * layers to object trees. The mask overloads go through GetLayer, so an unknown name is logged
 * there and adds no bit. Ground placement casts a ray filtered by such a mask.
 */
#include "framework/helpers/LayerUtills.h"

#include "engine/log/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr float LocateRayHeight = 1.0f;
constexpr float LocateRayDistance = 100.0f;
constexpr float LocateLift = 0.1f;

}  // namespace

int LayerUtills::GetLayer(std::string_view name) {
    const int layer = engine::CurrentPhysicsLayers().NameToLayer(name);
    if (layer < 0) engine::LogError("LayerUtills: unknown layer name '" + std::string(name) + "'");
    return layer;
}

std::string LayerUtills::GetLayer(int index) { return engine::CurrentPhysicsLayers().LayerToName(index); }

std::uint32_t LayerUtills::GetLayerMask(std::string_view name) {
    const int layer = GetLayer(name);
    // The sign test comes before the shift because shifting by -1 is undefined; layer 3 gives 1 <<
    // 3 = 8.
    return layer < 0 ? 0u : 1u << layer;
}

std::uint32_t LayerUtills::GetLayerMask(const std::vector<std::string>& names) {
    std::uint32_t mask = 0;
    for (const std::string& name : names) mask |= GetLayerMask(name);
    return mask;
}

std::uint32_t LayerUtills::GetLayerMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) mask |= GetLayerMask(name);
    return mask;
}

bool LayerUtills::Contains(std::uint32_t mask, int layer) {
    if (layer < 0 || layer >= engine::PhysicsLayers::Count) {
        engine::LogError("LayerUtills.Contains: layer " + std::to_string(layer) + " is outside 0..31");
        return false;
    }
    // Adding a bit that is already set leaves the mask unchanged: mask 5 with layer 2 stays 5
    // (true), with layer 1 it becomes 7 (false).
    return (mask | (1u << layer)) == mask;
}

void LayerUtills::SetLayerRecursively(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().Children()) SetLayerRecursively(*child->GetGameObject(), layer);
}

bool LayerUtills::LocateToNearestLayer(engine::Transform& transform, engine::Vector3 point, std::uint32_t mask) {
    engine::RaycastHit hit;
    // Starting one unit higher lets the ray find ground slightly above the point; the cast then
    // reaches 99 units below it.
    const engine::Vector3 origin = point + engine::Vector3(0, LocateRayHeight, 0);
    if (!engine::CurrentPhysicsWorld().Raycast(origin, engine::Vector3::Down(), hit, LocateRayDistance, mask)) return false;
    transform.SetPosition({point.x, hit.point.y + LocateLift, point.z});
    return true;
}
