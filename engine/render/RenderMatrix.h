#pragma once
// A 4x4 float matrix as the render back end receives it: column-major (element [column * 4 +
// row]), acting on column vectors, so A * B applies B first. It carries the world matrices of
// drawn objects and the views of cameras in the engine's left-handed convention (+X right,
// +Y up, +Z forward); a camera's projection takes that space to clip space (see RenderView).
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct RenderMatrix {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr RenderMatrix Identity() { return {}; }
    // Scale first, then rotation, then translation: where a transform with this local pose puts
    // a point of its own space.
    static RenderMatrix TRS(Vector3 position, Quaternion rotation, Vector3 scale);

    constexpr float At(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    friend RenderMatrix operator*(const RenderMatrix& a, const RenderMatrix& b);
    // The point with w = 1, divided by the resulting w when that is not 1 (projections).
    Vector3 MultiplyPoint(Vector3 point) const;
    bool IsFinite() const;
    friend constexpr bool operator==(const RenderMatrix&, const RenderMatrix&) = default;
};

}  // namespace engine
