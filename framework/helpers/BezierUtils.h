#pragma once
// Quadratic Bezier curves: points at a parameter, sampled point lists and debug outlines.
// Sampling starts at t = 0.01, steps by 1/amount and ends on the point at percentage + 0.011
// (clamped to the curve's end), so a full curve ends exactly on its last control point. An
// empty list comes back when the percentage or the amount leaves no whole sample.
#include <vector>

#include "engine/math/Vector3.h"
#include "framework/helpers/BezierData.h"
#include "framework/helpers/BezierDataInfo.h"

class BezierUtils {
public:
    // t is clamped to 0..1.
    static engine::Vector3 GetPoint(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, float t);
    static engine::Vector3 GetPoint(const BezierData& data, float t);
    static engine::Vector3 GetPoint(const BezierDataInfo& info, float t);

    // floor(clamp(percentage, 0, 1) * amount) points.
    static std::vector<engine::Vector3> GetBezierPoints(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3,
                                                        int amount, float percentage);
    static std::vector<engine::Vector3> GetBezierPoints(const BezierData& data, float percentage);
    static std::vector<engine::Vector3> GetBezierPoints(const BezierDataInfo& info, float percentage);
    static std::vector<engine::Vector3> GetPoints(const BezierData& data, float percentage);
    static std::vector<engine::Vector3> GetPoints(const BezierDataInfo& info, float percentage);

    // p1 -> p2 in green, p2 -> p3 in cyan, and red chords between the two legs at
    // s = 0.5/amount, 1.5/amount, ... below 1.
    static void DrawDebugLines(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, int amount, float duration);
    static void DrawDebugLines(const BezierData& data, float duration);
    static void DrawDebugLines(const BezierDataInfo& info, float duration);
    // The same outline for the current frame only.
    static void DrawGizmos(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, int amount);
    static void DrawGizmos(const BezierData& data);
    static void DrawGizmos(const BezierDataInfo& info);
};
