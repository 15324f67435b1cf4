/*
 * Builds, applies, combines and inverts affine transforms stored as three rows, with the fourth
 * row 0 0 0 1 implied. Points go through the linear part and then gain the translation column,
 * while vectors skip that column. The inverse relies on the determinant to detect a flat linear
 * part, and on the vector product to carry the translation back.
 */
#include "engine/geometry/Matrix3x4.h"

#include <cmath>

namespace engine {

Matrix3x4 Matrix3x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The images of the scaled axes form the columns of the linear part.
    const Vector3 x = rotation * Vector3(scale.x, 0, 0), y = rotation * Vector3(0, scale.y, 0), z = rotation * Vector3(0, 0, scale.z);
    Matrix3x4 m;
    m.row[0] = {x.x, y.x, z.x, position.x};
    m.row[1] = {x.y, y.y, z.y, position.y};
    m.row[2] = {x.z, y.z, z.z, position.z};
    return m;
}

Vector3 Matrix3x4::MultiplyPoint(Vector3 p) const {
    const Vector3 v = MultiplyVector(p);
    return {v.x + row[0][3], v.y + row[1][3], v.z + row[2][3]};
}

Vector3 Matrix3x4::MultiplyVector(Vector3 v) const {
    return {row[0][0] * v.x + row[0][1] * v.y + row[0][2] * v.z, row[1][0] * v.x + row[1][1] * v.y + row[1][2] * v.z,
            row[2][0] * v.x + row[2][1] * v.y + row[2][2] * v.z};
}

float Matrix3x4::Determinant() const {
    const auto& r = row;
    return r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) - r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
           r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
}

Matrix3x4 Matrix3x4::Inverse() const {
    const float det = Determinant();
    Matrix3x4 inverse;
    // Written as a negated comparison so that a NaN determinant also takes this branch.
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) {
        for (auto& r : inverse.row) r = {0, 0, 0, 0};
        return inverse;
    }
    const auto& r = row;
    const float s = 1 / det;
    // Cofactors, transposed and divided by the determinant.
    inverse.row[0] = {(r[1][1] * r[2][2] - r[1][2] * r[2][1]) * s, (r[0][2] * r[2][1] - r[0][1] * r[2][2]) * s,
                      (r[0][1] * r[1][2] - r[0][2] * r[1][1]) * s, 0};
    inverse.row[1] = {(r[1][2] * r[2][0] - r[1][0] * r[2][2]) * s, (r[0][0] * r[2][2] - r[0][2] * r[2][0]) * s,
                      (r[0][2] * r[1][0] - r[0][0] * r[1][2]) * s, 0};
    inverse.row[2] = {(r[1][0] * r[2][1] - r[1][1] * r[2][0]) * s, (r[0][1] * r[2][0] - r[0][0] * r[2][1]) * s,
                      (r[0][0] * r[1][1] - r[0][1] * r[1][0]) * s, 0};
    // Solving y = Lx + t for x gives a translation of minus inverse L times t: scale 2 with offset
    // 6 inverts to scale 0.5 with offset -3.
    const Vector3 t = inverse.MultiplyVector({r[0][3], r[1][3], r[2][3]});
    inverse.row[0][3] = -t.x;
    inverse.row[1][3] = -t.y;
    inverse.row[2][3] = -t.z;
    return inverse;
}

bool Matrix3x4::IsFinite() const {
    for (const auto& r : row)
        for (float v : r)
            if (!std::isfinite(v)) return false;
    return true;
}

Matrix3x4 operator*(const Matrix3x4& a, const Matrix3x4& b) {
    Matrix3x4 m;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j)
            m.row[i][j] = a.row[i][0] * b.row[0][j] + a.row[i][1] * b.row[1][j] + a.row[i][2] * b.row[2][j];
        // The implied last row of b adds a's translation once, in the last column only.
        m.row[i][3] += a.row[i][3];
    }
    return m;
}

Matrix3x4& Matrix3x4::operator+=(const Matrix3x4& o) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) row[i][j] += o.row[i][j];
    return *this;
}

// The translation is scaled too, so sums of weighted matrices blend whole poses; weights must
// total 1 to keep the implied last row valid.
Matrix3x4 operator*(const Matrix3x4& m, float s) {
    Matrix3x4 out = m;
    for (auto& r : out.row)
        for (float& v : r) v *= s;
    return out;
}

}  // namespace engine
