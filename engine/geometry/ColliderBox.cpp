/*
 * Fits a turned box around a set of points in three steps. It fixes the up direction, finds the
 * direction of widest spread across it, then measures the points along the resulting axes. The
 * rotation must be settled first, because size and center are both read along the turned axes.
 */
#include "engine/geometry/ColliderBox.h"

#include <cmath>

namespace engine {

ColliderBox FitColliderBox(const std::vector<Vector3>& points, Vector3 axis) {
    ColliderBox box;
    if (points.empty()) return box;
    Vector3 up = axis.Normalized();
    if (!(std::isfinite(up.x) && std::isfinite(up.y) && std::isfinite(up.z)) || up == Vector3::Zero()) up = Vector3::Up();
    // Any direction across `up`, then the principal one of the points' spread across it.
    const Vector3 helper = std::fabs(up.x) < 0.9f ? Vector3::Right() : Vector3::Forward();
    // The helper is never nearly parallel to up, so this cross product keeps a usable length.
    const Vector3 t = Vector3::Cross(up, helper).Normalized();
    const Vector3 b = Vector3::Cross(up, t);
    double mu = 0, mv = 0;
    for (Vector3 p : points) {
        mu += Vector3::Dot(p, t);
        mv += Vector3::Dot(p, b);
    }
    mu /= static_cast<double>(points.size());
    mv /= static_cast<double>(points.size());
    double suu = 0, svv = 0, suv = 0;
    for (Vector3 p : points) {
        const double u = Vector3::Dot(p, t) - mu, v = Vector3::Dot(p, b) - mv;
        suu += u * u;
        svv += v * v;
        suv += u * v;
    }
    // Half the atan2 angle points along the widest spread: with suu = 0, svv = 4 and suv = 0 it is
    // 90 degrees, so forward becomes b.
    const float angle = 0.5f * static_cast<float>(std::atan2(2 * suv, suu - svv));
    const Vector3 forward = (t * std::cos(angle) + b * std::sin(angle)).Normalized();
    box.rotation = Quaternion::LookRotation(forward, up);

    const Vector3 axes[3] = {box.rotation * Vector3::Right(), box.rotation * Vector3::Up(), box.rotation * Vector3::Forward()};
    float lo[3], hi[3];
    // Seeded from a real point, so a box far from the origin does not stretch to include it.
    for (int k = 0; k < 3; ++k) lo[k] = hi[k] = Vector3::Dot(points[0], axes[k]);
    for (Vector3 p : points)
        for (int k = 0; k < 3; ++k) {
            const float d = Vector3::Dot(p, axes[k]);
            lo[k] = std::fmin(lo[k], d);
            hi[k] = std::fmax(hi[k], d);
        }
    box.size = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
    box.center = axes[0] * (0.5f * (lo[0] + hi[0])) + axes[1] * (0.5f * (lo[1] + hi[1])) + axes[2] * (0.5f * (lo[2] + hi[2]));
    return box;
}

}  // namespace engine
