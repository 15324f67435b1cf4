/*
 * Builds changed copies of vectors, edits single coordinates of transforms with them, and adds
 * comparison, string keys and random cone directions. The transform setters read the whole local
 * value, replace one component through the matching SetX, SetY or SetZ, and write it back.
 * Comparisons and keys work component by component, without measuring a distance.
 */
#include "framework/helpers/VectorUtills.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/text/TextFormat.h"
#include "framework/values/MathUtils.h"

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

Vector2 VectorUtills::SetX(Vector2 vector, float value) { return {value, vector.y}; }
Vector2 VectorUtills::SetY(Vector2 vector, float value) { return {vector.x, value}; }
Vector3 VectorUtills::SetX(Vector3 vector, float value) { return {value, vector.y, vector.z}; }
Vector3 VectorUtills::SetY(Vector3 vector, float value) { return {vector.x, value, vector.z}; }
Vector3 VectorUtills::SetZ(Vector3 vector, float value) { return {vector.x, vector.y, value}; }
Vector4 VectorUtills::SetX(Vector4 vector, float value) { return {value, vector.y, vector.z, vector.w}; }
Vector4 VectorUtills::SetY(Vector4 vector, float value) { return {vector.x, value, vector.z, vector.w}; }
Vector4 VectorUtills::SetZ(Vector4 vector, float value) { return {vector.x, vector.y, value, vector.w}; }
Vector4 VectorUtills::SetW(Vector4 vector, float value) { return {vector.x, vector.y, vector.z, value}; }

Vector3 VectorUtills::ToVector3(Vector2 vector) { return {vector.x, vector.y, 0}; }

// Keeps the chosen axes and zeroes the others: (2, 3, 4) with Y alone gives (0, 3, 0).
Vector3 VectorUtills::CorrectAxis(Vector3 vector, VectorAxis axis) {
    return {HasAxis(axis, VectorAxis::X) ? vector.x : 0.0f, HasAxis(axis, VectorAxis::Y) ? vector.y : 0.0f,
            HasAxis(axis, VectorAxis::Z) ? vector.z : 0.0f};
}

// The value is a local coordinate, measured in the parent's space and not in the world's.
void VectorUtills::SetXPosition(engine::Transform& transform, float value) {
    transform.SetLocalPosition(SetX(transform.GetLocalPosition(), value));
}
void VectorUtills::SetYPosition(engine::Transform& transform, float value) {
    transform.SetLocalPosition(SetY(transform.GetLocalPosition(), value));
}
void VectorUtills::SetZPosition(engine::Transform& transform, float value) {
    transform.SetLocalPosition(SetZ(transform.GetLocalPosition(), value));
}
void VectorUtills::SetXRotation(engine::Transform& transform, float value) {
    transform.SetLocalEulerAngles(SetX(transform.GetLocalEulerAngles(), value));
}
void VectorUtills::SetYRotation(engine::Transform& transform, float value) {
    transform.SetLocalEulerAngles(SetY(transform.GetLocalEulerAngles(), value));
}
void VectorUtills::SetZRotation(engine::Transform& transform, float value) {
    transform.SetLocalEulerAngles(SetZ(transform.GetLocalEulerAngles(), value));
}

bool VectorUtills::IsEquals(Vector2 a, Vector2 b, float accuracy) {
    // The comparison is strict: a difference equal to the accuracy counts as unequal, so an
    // accuracy of 0 rejects even identical vectors.
    return std::fabs(a.x - b.x) < accuracy && std::fabs(a.y - b.y) < accuracy;
}

bool VectorUtills::IsEquals(Vector3 a, Vector3 b, float accuracy) { return IsEquals(a, b, VectorAxis::All, accuracy); }

bool VectorUtills::IsEquals(Vector3 a, Vector3 b, VectorAxis axis, float accuracy) {
    // The negated form makes NaN fail, because a comparison with NaN is false; testing with >=
    // would let it pass. Axes left out are ignored, so with none of the three chosen the result is
    // true.
    if (HasAxis(axis, VectorAxis::X) && !(std::fabs(a.x - b.x) < accuracy)) return false;
    if (HasAxis(axis, VectorAxis::Y) && !(std::fabs(a.y - b.y) < accuracy)) return false;
    if (HasAxis(axis, VectorAxis::Z) && !(std::fabs(a.z - b.z) < accuracy)) return false;
    return true;
}

// Takes the reciprocal of each component, not the opposite vector: (2, 4, 5) gives (0.5, 0.25,
// 0.2). Components must not be zero if the result has to be finite.
Vector3 VectorUtills::Invert(Vector3 vector) { return {1.0f / vector.x, 1.0f / vector.y, 1.0f / vector.z}; }

// (2, 3, 4) gives 24; the sign is kept, so (-2, 3, 4) gives -24.
float VectorUtills::GetCapacity(Vector3 vector) { return vector.x * vector.y * vector.z; }

int VectorUtills::ToHashValue(float value) { return MathUtils::RoundToInt(value, ValueRoundType::RoundUp); }

std::string VectorUtills::Hash(Vector2 vector) {
    // Vectors whose components round to the same integers share a key. The separator keeps the
    // pairs 1, 23 and 12, 3 apart, as "1_23" and "12_3".
    return engine::Format("{0}_{1}", ToHashValue(vector.x), ToHashValue(vector.y));
}

std::string VectorUtills::Hash(Vector3 vector) {
    return engine::Format("{0}_{1}_{2}", ToHashValue(vector.x), ToHashValue(vector.y), ToHashValue(vector.z));
}

// Picks a random point on a disc across the cone's far end and returns the vector from the tip to
// it.
Vector3 VectorUtills::RandomConeVector(Vector3 direction, float range, float angle) {
    // The angle is the full opening, in degrees, so half of it gives the radius: 90 degrees and
    // range 10 give tan(45) x 10 = 10. The radius grows without bound as the angle nears 180.
    const float radius = std::tan(angle * 0.5f * engine::Deg2Rad) * range;
    const Vector2 disc = engine::GlobalRandom().InsideUnitCircle() * radius;
    // Any two unit axes perpendicular to the direction span the disc; the helper axis only
    // has to be far from parallel to it.
    const Vector3 forward = direction.Normalized();
    // For a forward of (0, 1, 0), the cross product with Up would be zero and leave no side axis,
    // so Right takes over.
    const Vector3 helper = std::fabs(forward.y) < 0.99f ? Vector3::Up() : Vector3::Right();
    const Vector3 side = Vector3::Cross(helper, forward).Normalized();
    // Needs no normalising: forward and side are perpendicular and of unit length, so their cross
    // product is too.
    const Vector3 up = Vector3::Cross(forward, side);
    // With a unit direction the disc's centre lies exactly range away. The result is not
    // normalised: for range 10 and 90 degrees, a point on the rim is about 14.1 away.
    return direction * range + side * disc.x + up * disc.y;
}
