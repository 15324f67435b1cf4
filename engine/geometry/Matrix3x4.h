#pragma once
// An affine transform of points as plain data: a 3x3 linear part and a translation, rows of
// (x, y, z, w) acting on column vectors, so a * b applies b first. Bind poses and bone poses of
// skinned meshes are of this kind (a 4x4 matrix's last row is always 0 0 0 1 for them).
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Matrix3x4 {
    std::array<std::array<float, 4>, 3> row{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

    static Matrix3x4 Identity() { return {}; }
    // Scale first, then rotation, then translation: where a transform with this local pose puts
    // a point of its own space.
    static Matrix3x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // The inverse; the zero matrix when the linear part has no inverse.
    Matrix3x4 Inverse() const;
    float Determinant() const;
    bool IsFinite() const;
    friend Matrix3x4 operator*(const Matrix3x4& a, const Matrix3x4& b);
    Matrix3x4& operator+=(const Matrix3x4& o);
    friend Matrix3x4 operator*(const Matrix3x4& m, float s);
};

}  // namespace engine
