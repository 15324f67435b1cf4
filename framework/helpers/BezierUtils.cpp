/*
 * Evaluates and samples quadratic Bezier curves and draws their outline. Overloads that take a
 * BezierData make one Info() snapshot and pass it on, until the version with three plain points
 * does the work. Gizmos are debug lines with a duration of zero.
 */
#include "framework/helpers/BezierUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/render/DebugDraw.h"

using engine::Vector3;

namespace {

constexpr float FirstSampleT = 0.01f;
constexpr float EndOvershoot = 0.011f;

}  // namespace

// Interpolates along both legs, then between the two results. With p1 = 0, p2 = 1, p3 = 0 on one
// axis and t = 0.5, a and b are both 0.5, so the curve gets only halfway to the control point.
Vector3 BezierUtils::GetPoint(Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    t = engine::Clamp01(t);
    const Vector3 a = p1 + (p2 - p1) * t;
    const Vector3 b = p2 + (p3 - p2) * t;
    return a + (b - a) * t;
}

Vector3 BezierUtils::GetPoint(const BezierData& data, float t) { return GetPoint(data.Info(), t); }

Vector3 BezierUtils::GetPoint(const BezierDataInfo& info, float t) { return GetPoint(info.Point1, info.Point2, info.Point3, t); }

std::vector<Vector3> BezierUtils::GetBezierPoints(Vector3 p1, Vector3 p2, Vector3 p3, int amount, float percentage) {
    // Amount 10 at percentage 0.55 gives floor(5.5) = 5 points; a negative amount gives none.
    const double wanted = std::floor(static_cast<double>(engine::Clamp01(percentage)) * amount);
    const int count = wanted > 0 ? static_cast<int>(wanted) : 0;
    std::vector<Vector3> points(static_cast<std::size_t>(count));
    const float end = percentage + EndOvershoot;
    if (count == 0 || end < FirstSampleT) return points;

    // A count above zero implies a positive amount, so this cannot divide by zero.
    const float step = 1.0f / static_cast<float>(amount);
    float t = FirstSampleT;
    for (int i = 0; i < count;) {
        points[static_cast<std::size_t>(i)] = GetPoint(p1, p2, p3, t);
        t += step;
        ++i;
        // For a percentage within 0..1, t ends at 0.01 + count / amount, at most percentage +
        // 0.01. The extra 0.001 in EndOvershoot absorbs small rounding errors in the running sum
        // that could otherwise end the loop here.
        if (t > end) return points;
    }
    // Replaces the last sample. With amount 10 and percentage 1 the tenth point, taken at t =
    // 0.91, gives way to t = 1.011, which GetPoint clamps to 1.
    points.back() = GetPoint(p1, p2, p3, end);
    return points;
}

std::vector<Vector3> BezierUtils::GetBezierPoints(const BezierData& data, float percentage) {
    return GetBezierPoints(data.Info(), percentage);
}

std::vector<Vector3> BezierUtils::GetBezierPoints(const BezierDataInfo& info, float percentage) {
    return GetBezierPoints(info.Point1, info.Point2, info.Point3, info.Amount, percentage);
}

std::vector<Vector3> BezierUtils::GetPoints(const BezierData& data, float percentage) {
    return GetBezierPoints(data, percentage);
}

std::vector<Vector3> BezierUtils::GetPoints(const BezierDataInfo& info, float percentage) {
    return GetBezierPoints(info, percentage);
}

void BezierUtils::DrawDebugLines(Vector3 p1, Vector3 p2, Vector3 p3, int amount, float duration) {
    engine::DebugDraw& draw = engine::CurrentDebugDraw();
    draw.DrawLine(p1, p2, engine::Color::Green(), duration);
    draw.DrawLine(p2, p3, engine::Color(0, 1, 1, 1), duration);
    if (amount <= 0) return;
    for (int i = 0;; ++i) {
        // Each chord joins the points at the same fraction of both legs, the a and b of GetPoint,
        // so the curve touches it. Amount 4 gives s = 0.125, 0.375, 0.625 and 0.875; the next,
        // 1.125, ends the loop.
        const float s = (static_cast<float>(i) + 0.5f) / static_cast<float>(amount);
        if (!(s < 1.0f)) break;
        draw.DrawLine(p1 + (p2 - p1) * s, p2 + (p3 - p2) * s, engine::Color::Red(), duration);
    }
}

void BezierUtils::DrawDebugLines(const BezierData& data, float duration) { DrawDebugLines(data.Info(), duration); }

void BezierUtils::DrawDebugLines(const BezierDataInfo& info, float duration) {
    DrawDebugLines(info.Point1, info.Point2, info.Point3, info.Amount, duration);
}

void BezierUtils::DrawGizmos(Vector3 p1, Vector3 p2, Vector3 p3, int amount) { DrawDebugLines(p1, p2, p3, amount, 0); }

void BezierUtils::DrawGizmos(const BezierData& data) { DrawGizmos(data.Info()); }

void BezierUtils::DrawGizmos(const BezierDataInfo& info) { DrawGizmos(info.Point1, info.Point2, info.Point3, info.Amount); }
