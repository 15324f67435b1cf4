#include "engine/geometry/CapTriangulator.h"

namespace engine {

namespace {

float Turn(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Inside the triangle abc (whose turn has the sign `sign`) or within `slack` of its edges.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float sign, float slack) {
    return sign * Turn(a, b, p) >= -slack * (b - a).Magnitude() && sign * Turn(b, c, p) >= -slack * (c - b).Magnitude() &&
           sign * Turn(c, a, p) >= -slack * (a - c).Magnitude();
}

}  // namespace

int TriangulateOutline(const std::vector<Vector2>& points, float straightness, std::vector<std::array<int, 3>>& triangles) {
    const int n = static_cast<int>(points.size());
    if (n < 3) return 0;
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 a = points[i], b = points[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    const float sign = area < 0 ? -1.0f : 1.0f;

    std::vector<int> prev(n), next(n);
    for (int i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    // How far the corner stands out of the line through its neighbours, towards the outside.
    const auto convexity = [&](int i) {
        const Vector2 a = points[prev[i]], c = points[next[i]];
        const float base = (c - a).Magnitude();
        return base > 0 ? sign * Turn(a, points[i], c) / base : 0.0f;
    };
    std::vector<char> convex(n);
    for (int i = 0; i < n; ++i) convex[i] = convexity(i) > straightness;

    const auto isEar = [&](int i) {
        if (!convex[i]) return false;
        const int a = prev[i], c = next[i];
        const Vector2 pa = points[a], pb = points[i], pc = points[c];
        // Only corners that are not convex can lie inside an ear of a simple polygon.
        for (int j = next[c]; j != a; j = next[j]) {
            if (convex[j]) continue;
            const Vector2 p = points[j];
            if (p == pa || p == pb || p == pc) continue;
            if (InTriangle(p, pa, pb, pc, sign, straightness)) return false;
        }
        return true;
    };

    const auto before = triangles.size();
    int remaining = n, current = 0, sinceLastEar = 0;
    while (remaining > 3) {
        int ear = -1;
        if (isEar(current)) {
            ear = current;
        } else if (++sinceLastEar < remaining) {
            current = next[current];
            continue;
        } else {
            // A whole round without an ear: the outline crosses itself or float noise made every
            // ear look blocked. The most convex corner keeps the fill closed all the same.
            ear = current;
            for (int j = next[current]; j != current; j = next[j])
                if (convexity(j) > convexity(ear)) ear = j;
        }
        const int a = prev[ear], c = next[ear];
        triangles.push_back({a, ear, c});
        next[a] = c;
        prev[c] = a;
        convex[a] = convexity(a) > straightness;
        convex[c] = convexity(c) > straightness;
        --remaining;
        sinceLastEar = 0;
        current = a;
    }
    triangles.push_back({prev[current], current, next[current]});
    return static_cast<int>(triangles.size() - before);
}

}  // namespace engine
