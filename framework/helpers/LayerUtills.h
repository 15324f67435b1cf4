#pragma once
// Layer names, indices and masks of the runtime's physics layers, and layer changes on object
// trees. An unknown name is index -1 and contributes nothing to a mask, with one error line,
// so a mistyped layer in content shows up without breaking the query that uses it. Masks are
// 32-bit sets of layer bits (a mask from an int, such as -5, converts bit for bit).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

class LayerUtills {
public:
    // -1 (with an error line) for an unknown or empty name.
    static int GetLayer(std::string_view name);
    // "" for an unnamed layer or an index outside 0..31.
    static std::string GetLayer(int index);
    // 0 for an unknown name.
    static std::uint32_t GetLayerMask(std::string_view name);
    static std::uint32_t GetLayerMask(const std::vector<std::string>& names);
    // GetLayerMask({"Default", "Wall"}).
    static std::uint32_t GetLayerMask(std::initializer_list<std::string_view> names);
    // True when bit `layer` is already in the mask; false (with an error line) for a layer
    // outside 0..31.
    static bool Contains(std::uint32_t mask, int layer);
    // The object and every descendant, inactive ones included.
    static void SetLayerRecursively(engine::GameObject& object, int layer);
    // Casts 100 units straight down from point + (0, 1, 0) against the mask; on a hit, moves
    // the transform to (point.x, hit.y + 0.1, point.z). Returns whether it hit.
    static bool LocateToNearestLayer(engine::Transform& transform, engine::Vector3 point, std::uint32_t mask);
};
