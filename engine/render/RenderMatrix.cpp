/*
 * Builds a matrix from a pose, chains matrices and carries points through them. TRS and the
 * product both fill m column by column, and MultiplyPoint and the product read it back through At,
 * so the storage order has to agree between them.
 */
#include "engine/render/RenderMatrix.h"

#include <cmath>

namespace engine {

RenderMatrix RenderMatrix::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The products below describe a pure rotation only for a unit quaternion. With x = y = 0 and z
    // = w = 0.7071, zz and wz are 0.5, so the first column is (0, 1, 0) and +X turns to +Y.
    const Quaternion q = rotation.Normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    RenderMatrix result;
    // Columns are the rotated axes, each scaled by its own factor.
    result.m = {(1 - 2 * (yy + zz)) * scale.x, 2 * (xy + wz) * scale.x,       2 * (xz - wy) * scale.x,       0,
                2 * (xy - wz) * scale.y,       (1 - 2 * (xx + zz)) * scale.y, 2 * (yz + wx) * scale.y,       0,
                2 * (xz + wy) * scale.z,       2 * (yz - wx) * scale.z,       (1 - 2 * (xx + yy)) * scale.z, 0,
                position.x,                    position.y,                    position.z,                    1};
    return result;
}

RenderMatrix operator*(const RenderMatrix& a, const RenderMatrix& b) {
    RenderMatrix result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, column);
            result.m[static_cast<std::size_t>(column * 4 + row)] = sum;
        }
    }
    return result;
}

Vector3 RenderMatrix::MultiplyPoint(Vector3 p) const {
    const float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    const float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    const float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // Skips a division that would change nothing, and at w = 0 one that would give infinities.
    if (w == 1 || w == 0) return {x, y, z};
    return {x / w, y / w, z / w};
}

bool RenderMatrix::IsFinite() const {
    for (float value : m)
        if (!std::isfinite(value)) return false;
    return true;
}

}  // namespace engine
