/*
 * Keeps the layer names and a symmetric matrix of which layers collide. Names turn into indices
 * and bit masks; each matrix row holds one bit per layer, set when the pair collides. Calls that
 * change the matrix raise the version, from which the world learns that its filters are out of
 * date.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsLayers::Count; }
}  // namespace

PhysicsLayers::PhysicsLayers() { Reset(); }

void PhysicsLayers::Reset() {
    _names.fill(std::string());
    _names[0] = "Default";
    _names[2] = "Ignore Raycast";
    _names[8] = "Weapon";
    _names[9] = "Ragdoll";
    _names[10] = "Obstacles";
    _names[11] = "Wall";
    _names[12] = "Character";
    _names[13] = "ObstacleForWeapon";
    _matrix.fill(AllLayers);
    ++_version;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (_names[i] == name) return i;
    return -1;
}

std::string PhysicsLayers::LayerToName(int layer) const { return ValidLayer(layer) ? _names[layer] : std::string(); }

void PhysicsLayers::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        LogError("SetLayerName: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    // The version stays as it is, since names play no part in filtering.
    _names[layer] = std::move(name);
}

std::uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            LogError("GetMask: no layer named \"" + std::string(name) + "\"");
            continue;
        }
        // With the built-in names, "Default" and "Wall" set bits 0 and 11, which makes 2049.
        mask |= 1u << layer;
    }
    return mask;
}

bool PhysicsLayers::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (_matrix[a] & (1u << b)) == 0;
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        LogError("IgnoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                 " must be in 0..31");
        return;
    }
    // Both rows change so that the matrix stays symmetric: ignoring 3 and 5 clears bit 5 in row 3
    // and bit 3 in row 5.
    if (ignore) {
        _matrix[a] &= ~(1u << b);
        _matrix[b] &= ~(1u << a);
    } else {
        _matrix[a] |= 1u << b;
        _matrix[b] |= 1u << a;
    }
    ++_version;
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) const { return ValidLayer(layer) ? _matrix[layer] : 0u; }

PhysicsLayers& CurrentPhysicsLayers() { return Runtime::Current().Service<PhysicsLayers>(); }

}  // namespace engine
