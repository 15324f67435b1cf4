// Cost of cutting a closed mesh in two (checks, split, outlines, caps, collider boxes), on a
// sphere of 500, 2,000 and 8,000 triangles cut off centre at a slant (goal: at most 2 ms for
// 2,000 triangles; the cost should grow about linearly with the triangle count).
#include <benchmark/benchmark.h>

#include "engine/geometry/MeshSlicer.h"
#include "tests/support/MeshShapes.h"

namespace {

void BM_SliceClosedMesh(benchmark::State& state) {
    // 2 * segments * (rings - 2) triangles.
    const int segments = static_cast<int>(state.range(0));
    const int rings = static_cast<int>(state.range(1));
    const engine::TriangleMesh sphere = meshshapes::Sphere(1, segments, rings);
    const engine::Plane plane(engine::Vector3(0.3f, 1, 0.2f), engine::Vector3(0.05f, 0.1f, 0));
    for (auto _ : state) {
        engine::SliceResult result = engine::SliceMesh(sphere, plane);
        if (!result.IsCut()) state.SkipWithError("no cut");
        benchmark::DoNotOptimize(result);
    }
    state.counters["triangles"] = sphere.TriangleCount();
}
BENCHMARK(BM_SliceClosedMesh)->Args({25, 12})->Args({40, 27})->Args({80, 52})->Unit(benchmark::kMicrosecond);

}  // namespace
