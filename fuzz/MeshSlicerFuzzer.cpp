// The mesh slicer on shapes and planes from the input. The first byte picks a closed test
// shape (box, sphere, L-shaped block, capsule) or, past those, a mesh read from the input as
// it stands (counts, positions, indices), which is mostly refused; then come two planes, each
// a normal and a point as six floats. Whatever the slicer does must keep its promises: a
// refusal has its error line, a miss has no halves, and a cut has two halves that are sound
// closed meshes on their own sides of the plane, which the second plane then cuts again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/geometry/MeshSlicer.h"
#include "engine/geometry/MeshTopology.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/MeshShapes.h"

namespace {

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    std::uint8_t Byte() { return _at < _size ? _data[_at++] : 0; }
    float Float() {
        std::uint8_t bytes[4] = {Byte(), Byte(), Byte(), Byte()};
        float value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    engine::Vector3 Vector() {
        const float x = Float(), y = Float();
        return {x, y, Float()};
    }
    engine::Plane Plane() {
        const engine::Vector3 normal = Vector();
        return {normal, Vector()};
    }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

engine::TriangleMesh ReadMesh(Reader& in, std::uint8_t shape) {
    switch (shape) {
        case 0: return meshshapes::Box({-1, -1, -1}, {1, 1, 1});
        case 1: return meshshapes::Sphere(1, 12, 7);
        case 2: return meshshapes::LShape();
        case 3: return meshshapes::Capsule(0.5f, 1, 8, 4);
        default: break;
    }
    engine::TriangleMesh mesh;
    const int vertices = in.Byte() % 64;
    for (int v = 0; v < vertices; ++v) mesh.positions.push_back(in.Vector());
    mesh.subMeshes.resize(1 + in.Byte() % 2);
    for (auto& indices : mesh.subMeshes) {
        const int count = in.Byte();
        for (int i = 0; i < count; ++i) indices.push_back(static_cast<int>(in.Byte()) - 2);
    }
    return mesh;
}

void CheckHalf(const engine::MeshHalf& half, const engine::Plane& plane, float side, float tolerance) {
    if (std::string fault = half.mesh.FindFault(); !fault.empty()) fuzz::Fail("a cut half is a sound mesh", fault);
    if (std::string open = engine::FindOpenEdge(half.mesh, engine::WeldCorners(half.mesh.positions)); !open.empty())
        fuzz::Fail("a cut half is closed", open);
    if (half.cutEdges.empty()) fuzz::Fail("a cut half has outlines", "none");
    for (engine::Vector3 p : half.mesh.positions)
        if (side * plane.GetDistanceToPoint(p) < -tolerance) fuzz::Fail("a cut half stays on its side", std::to_string(plane.GetDistanceToPoint(p)));
}

const engine::SliceResult* CheckSlice(const engine::TriangleMesh& mesh, const engine::Plane& plane, engine::SliceResult& result) {
    result = engine::SliceMesh(mesh, plane);
    switch (result.outcome) {
        case engine::SliceOutcome::Refused:
            if (result.error.empty()) fuzz::Fail("a refusal says why", "empty error");
            return nullptr;
        case engine::SliceOutcome::Missed:
            if (!result.negative.mesh.positions.empty() || !result.positive.mesh.positions.empty()) fuzz::Fail("a miss has no halves", "");
            return nullptr;
        case engine::SliceOutcome::Cut: break;
    }
    // The slicer may move the plane by 2e-4 of the size to keep clear of float coincidences.
    const float tolerance = 3e-4f * mesh.ComputeBounds().Size().Magnitude();
    CheckHalf(result.negative, plane, -1, tolerance);
    CheckHalf(result.positive, plane, 1, tolerance);
    return &result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > fuzz::MaxInputBytes) return -1;
    fuzz::UseQuietRuntime();
    Reader in(data, size);
    const engine::TriangleMesh mesh = ReadMesh(in, in.Byte());
    const engine::Plane first = in.Plane(), second = in.Plane();
    engine::SliceResult result, again;
    if (CheckSlice(mesh, first, result) == nullptr) return 0;
    CheckSlice(result.negative.mesh, second, again);
    CheckSlice(result.positive.mesh, second, again);
    return 0;
}
