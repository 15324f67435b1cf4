#include "engine/geometry/MeshSlicer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/log/Log.h"
#include "engine/geometry/CapTriangulator.h"
#include "engine/geometry/MeshTopology.h"

namespace engine {

namespace {

// Vertices closer to the plane than this share of the mesh's size are on it. Big enough that a
// cut through a vertex or along an edge, given by points that float rounding moved, meets the
// vertex instead of leaving a needle triangle beside it; far below anything a player can see.
constexpr float OnPlaneShare = 1e-5f;

std::uint64_t PairKey(int a, int b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

// A point where the plane crosses an edge of the input, with its attributes.
struct CutPoint {
    int from = 0, to = 0;  // input vertices, lower corner first
    float t = 0;
    int corner = 0;
    int index[2] = {-1, -1};  // in each half, once used there
};

struct HalfBuilder {
    MeshHalf half;
    std::vector<int> fromInput;  // input vertex -> vertex of this half, -1 before its first use
    std::vector<int> corners;    // corner of each vertex of this half
};

class Slicer {
public:
    Slicer(const TriangleMesh& mesh, const Plane& plane, const SliceOptions& options)
        : _mesh(mesh), _plane(plane), _options(options) {}

    SliceResult Run();

private:
    // One try at the plane as it is now; sets `missed` when it does not pass through the solid.
    std::string Attempt(float onPlane, bool& missed);
    int InputVertex(int half, int input);
    int Cut(int a, int b);
    int CutVertex(int half, int cut);
    void Emit(int half, int subMesh, int a, int b, int c);
    void SplitTriangle(int subMesh, const int* v);
    std::string CapHalves();
    std::string AddCap(const std::vector<int>& loop);
    Vector3 PositionOf(int v) const;
    SliceResult Refuse(std::string fault) const;

    const TriangleMesh& _mesh;
    Plane _plane;
    const SliceOptions _options;
    float _straightness = 0;
    std::vector<int> _corners;
    int _cornerCount = 0;
    std::vector<float> _distance;
    std::vector<signed char> _side;
    std::vector<CutPoint> _cuts;
    std::unordered_map<std::uint64_t, int> _cutOfEdge;    // input vertex pair -> cut point
    std::unordered_map<std::uint64_t, int> _cornerOfEdge;  // corner pair -> corner of its cut
    std::unordered_set<std::uint64_t> _edgesOnPlane;        // input edges with both ends on the plane, by corners
    HalfBuilder _halves[2];  // 0 negative, 1 positive
};

// Triangles are split on references: an input vertex as its index, a cut point c as -1 - c.
// Each becomes a vertex of a half when a triangle of that half first uses it.
int Slicer::InputVertex(int half, int input) {
    HalfBuilder& h = _halves[half];
    int& index = h.fromInput[input];
    if (index >= 0) return index;
    TriangleMesh& out = h.half.mesh;
    index = out.VertexCount();
    out.positions.push_back(_mesh.positions[input]);
    if (!_mesh.normals.empty()) out.normals.push_back(_mesh.normals[input]);
    if (!_mesh.uvs.empty()) out.uvs.push_back(_mesh.uvs[input]);
    if (!_mesh.boneWeights.empty()) out.boneWeights.push_back(_mesh.boneWeights[input]);
    h.corners.push_back(_corners[input]);
    return index;
}

int Slicer::Cut(int a, int b) {
    const auto [it, added] = _cutOfEdge.try_emplace(PairKey(std::min(a, b), std::max(a, b)), static_cast<int>(_cuts.size()));
    if (!added) return it->second;
    // Always from the lower corner: the two vertices of a seam on either side of the same edge
    // then get the very same position bits, so the halves stay closed where the seam crosses.
    if (_corners[b] < _corners[a] || (_corners[b] == _corners[a] && b < a)) std::swap(a, b);
    CutPoint cut;
    cut.from = a;
    cut.to = b;
    cut.t = _distance[a] / (_distance[a] - _distance[b]);
    const int nextCorner = _cornerCount + static_cast<int>(_cornerOfEdge.size());
    cut.corner = _cornerOfEdge.try_emplace(PairKey(_corners[a], _corners[b]), nextCorner).first->second;
    _cuts.push_back(cut);
    return it->second;
}

int Slicer::CutVertex(int half, int cutIndex) {
    CutPoint& cut = _cuts[cutIndex];
    if (cut.index[half] >= 0) return cut.index[half];
    HalfBuilder& h = _halves[half];
    TriangleMesh& out = h.half.mesh;
    const int a = cut.from, b = cut.to;
    const float t = cut.t;
    cut.index[half] = out.VertexCount();
    out.positions.push_back(Vector3::LerpUnclamped(_mesh.positions[a], _mesh.positions[b], t));
    if (!_mesh.normals.empty()) {
        const Vector3 normal = Vector3::LerpUnclamped(_mesh.normals[a], _mesh.normals[b], t).Normalized();
        // Opposite normals at the two ends (a knife edge) blend to nothing; the nearer end's
        // normal is the better guess then.
        out.normals.push_back(normal == Vector3::Zero() ? _mesh.normals[t < 0.5f ? a : b] : normal);
    }
    if (!_mesh.uvs.empty()) out.uvs.push_back(Vector2::LerpUnclamped(_mesh.uvs[a], _mesh.uvs[b], t));
    if (!_mesh.boneWeights.empty()) out.boneWeights.push_back(BoneWeight::Lerp(_mesh.boneWeights[a], _mesh.boneWeights[b], t));
    h.corners.push_back(cut.corner);
    return cut.index[half];
}

void Slicer::Emit(int half, int subMesh, int a, int b, int c) {
    const auto resolve = [&](int v) { return v >= 0 ? InputVertex(half, v) : CutVertex(half, -1 - v); };
    auto& indices = _halves[half].half.mesh.subMeshes[subMesh];
    indices.push_back(resolve(a));
    indices.push_back(resolve(b));
    indices.push_back(resolve(c));
}

void Slicer::SplitTriangle(int subMesh, const int* v) {
    const int s[3] = {_side[v[0]], _side[v[1]], _side[v[2]]};
    for (int k = 0; k < 3; ++k)
        if (s[k] == 0 && s[(k + 1) % 3] == 0) {
            const int a = _corners[v[k]], b = _corners[v[(k + 1) % 3]];
            _edgesOnPlane.insert(PairKey(std::min(a, b), std::max(a, b)));
        }
    const bool hasNegative = s[0] < 0 || s[1] < 0 || s[2] < 0;
    const bool hasPositive = s[0] > 0 || s[1] > 0 || s[2] > 0;
    if (!hasNegative && !hasPositive) {
        // Lying in the plane: a face of the half whose solid is behind it.
        const Vector3 a = _mesh.positions[v[0]];
        const Vector3 normal = Vector3::Cross(_mesh.positions[v[1]] - a, _mesh.positions[v[2]] - a);
        Emit(Vector3::Dot(normal, _plane.normal) > 0 ? 0 : 1, subMesh, v[0], v[1], v[2]);
        return;
    }
    if (!hasNegative || !hasPositive) {
        Emit(hasPositive ? 1 : 0, subMesh, v[0], v[1], v[2]);
        return;
    }
    const auto half = [](int side) { return side > 0 ? 1 : 0; };
    for (int k = 0; k < 3; ++k) {
        const int a = v[k], b = v[(k + 1) % 3], c = v[(k + 2) % 3];
        const int sa = s[k], sb = s[(k + 1) % 3], sc = s[(k + 2) % 3];
        if (sa == 0) {
            // Through a corner: the opposite edge is cut, one triangle to each side.
            const int m = -1 - Cut(b, c);
            Emit(half(sb), subMesh, a, b, m);
            Emit(half(sc), subMesh, a, m, c);
            return;
        }
        if (sb == sc && sa != sb && sb != 0) {
            // a alone on its side: one triangle there, a quad on the other, split along its
            // shorter diagonal.
            const int mab = -1 - Cut(a, b), mac = -1 - Cut(a, c);
            Emit(half(sa), subMesh, a, mab, mac);
            const float diagonalAtB = (PositionOf(mab) - _mesh.positions[c]).SqrMagnitude();
            const float diagonalAtC = (PositionOf(mac) - _mesh.positions[b]).SqrMagnitude();
            if (diagonalAtB <= diagonalAtC) {
                Emit(half(sb), subMesh, mab, b, c);
                Emit(half(sb), subMesh, mab, c, mac);
            } else {
                Emit(half(sb), subMesh, mab, b, mac);
                Emit(half(sb), subMesh, b, c, mac);
            }
            return;
        }
    }
}

Vector3 Slicer::PositionOf(int v) const {
    if (v >= 0) return _mesh.positions[v];
    const CutPoint& cut = _cuts[-1 - v];
    return Vector3::LerpUnclamped(_mesh.positions[cut.from], _mesh.positions[cut.to], cut.t);
}

SliceResult Slicer::Refuse(std::string fault) const {
    SliceResult result;
    result.outcome = SliceOutcome::Refused;
    result.error = "Can't cut mesh \"" + _mesh.name + "\": " + fault;
    LogError(result.error);
    return result;
}

std::string Slicer::Attempt(float onPlane, bool& missed) {
    const int n = _mesh.VertexCount();
    _distance.resize(n);
    _side.resize(n);
    bool anyNegative = false, anyPositive = false;
    for (int i = 0; i < n; ++i) {
        const float d = _plane.GetDistanceToPoint(_mesh.positions[i]);
        _distance[i] = d;
        _side[i] = static_cast<signed char>(d < -onPlane ? -1 : d > onPlane ? 1 : 0);
        anyNegative = anyNegative || _side[i] < 0;
        anyPositive = anyPositive || _side[i] > 0;
    }
    missed = !anyNegative || !anyPositive;
    if (missed) return {};

    const std::size_t triangles = static_cast<std::size_t>(_mesh.TriangleCount());
    _cuts.clear();
    _cutOfEdge.clear();
    _cornerOfEdge.clear();
    _edgesOnPlane.clear();
    _cutOfEdge.reserve(triangles);
    _cornerOfEdge.reserve(triangles);
    for (HalfBuilder& h : _halves) {
        h = HalfBuilder{};
        h.fromInput.assign(static_cast<std::size_t>(n), -1);
        h.half.mesh.name = _mesh.name;
        h.half.mesh.subMeshes.resize(_mesh.subMeshes.size() + 1);
        h.half.mesh.positions.reserve(static_cast<std::size_t>(n));
        h.corners.reserve(static_cast<std::size_t>(n));
    }
    for (std::size_t s = 0; s < _mesh.subMeshes.size(); ++s) {
        const auto& indices = _mesh.subMeshes[s];
        for (std::size_t i = 0; i < indices.size(); i += 3) SplitTriangle(static_cast<int>(s), &indices[i]);
    }
    if (std::string fault = CapHalves(); !fault.empty()) return fault;
    // A plane between two separate parts of a mesh crosses no surface: nothing to cut.
    missed = _halves[0].half.cutEdges.empty();
    if (missed) return {};
    for (const HalfBuilder& h : _halves) {
        if (std::string degenerate = h.half.mesh.FindDegenerateTriangle(); !degenerate.empty())
            return "the cut is too fine for float precision: in a half, " + degenerate;
        // Checked as the next cut of this half will check it. Cut points closer together than
        // float rounding (a plane through the tip of an earlier cut's fan) can still fold a
        // cap onto a triangle beside it; another try a hair away does not.
        if (std::string open = FindOpenEdge(h.half.mesh, WeldCorners(h.half.mesh.positions)); !open.empty())
            return "the cut is too fine for float precision: in a half, " + open;
    }
    return {};
}

SliceResult Slicer::Run() {
    if (!_plane.IsUsable()) return Refuse("the plane's normal is zero or not finite, or its distance is not finite");
    if (std::string fault = _mesh.FindFault(); !fault.empty()) return Refuse(std::move(fault));
    _corners = WeldCorners(_mesh.positions, &_cornerCount);
    if (std::string open = FindOpenEdge(_mesh, _corners); !open.empty()) return Refuse(std::move(open));

    const float size = _mesh.ComputeBounds().Size().Magnitude();
    // Float rounding moves a cut point by about 1e-7 of the mesh's size; ten times more keeps
    // the points of a straight stretch of an outline (a cut across an earlier cap) straight.
    _straightness = 2e-6f * size;
    // A plane that meets an earlier cut's finest triangles at their tip makes cut points closer
    // together than float rounding: triangles of no area, which the next cut would refuse.
    // Such a meeting is a coincidence of the plane's exact place; moved by a hair (at most
    // 2e-4 of the size, well below anything visible) the cut comes out clean.
    const float distance = _plane.distance;
    std::string fault;
    for (const float shift : {0.0f, 1e-4f, -1e-4f, 2e-4f, -2e-4f}) {
        _plane.distance = distance + shift * size;
        bool missed = false;
        fault = Attempt(OnPlaneShare * size, missed);
        if (missed) return SliceResult{};
        if (fault.empty()) break;
    }
    if (!fault.empty()) return Refuse(std::move(fault));

    SliceResult result;
    result.outcome = SliceOutcome::Cut;
    MeshHalf* halves[2] = {&result.negative, &result.positive};
    for (int h = 0; h < 2; ++h) {
        *halves[h] = std::move(_halves[h].half);
        halves[h]->bounds = halves[h]->mesh.ComputeBounds();
        halves[h]->collider = FitColliderBox(halves[h]->mesh.positions, _plane.normal);
    }
    return result;
}

std::string Slicer::CapHalves() {
    // The negative half's open edges are the outlines of the cut; the positive half has the
    // same edges the other way round. (On a closed input every edge the negative half leaves
    // open is used the other way by a triangle that went to the positive half.)
    const HalfBuilder& negative = _halves[0];
    const std::vector<int>& corners = negative.corners;
    std::size_t edgeCount = 0;
    for (const auto& indices : negative.half.mesh.subMeshes) edgeCount += indices.size();
    EdgeCounter used(edgeCount);
    for (const auto& indices : negative.half.mesh.subMeshes)
        for (std::size_t i = 0; i < indices.size(); i += 3)
            for (int e = 0; e < 3; ++e) used.Add(corners[indices[i + e]], corners[indices[i + (e + 1) % 3]]);

    struct OpenEdge {
        int from, to, vertex, nextFromSameCorner;
    };
    std::vector<OpenEdge> open;
    const int cornerTotal = _cornerCount + static_cast<int>(_cornerOfEdge.size());
    std::vector<int> firstOut(static_cast<std::size_t>(cornerTotal), -1);
    for (const auto& indices : negative.half.mesh.subMeshes)
        for (std::size_t i = 0; i < indices.size(); i += 3)
            for (int e = 0; e < 3; ++e) {
                const int vertex = indices[i + e];
                const int from = corners[vertex], to = corners[indices[i + (e + 1) % 3]];
                if (used.Count(to, from) != 0) continue;
                open.push_back({from, to, vertex, firstOut[from]});
                firstOut[from] = static_cast<int>(open.size()) - 1;
            }

    // Walk the open edges into outlines. A corner the cut passes twice (two outlines touching
    // at a point) is left as often as it is reached; each time the walk comes back to a corner
    // already on its path, that stretch is an outline of its own.
    std::vector<char> taken(open.size(), 0);
    std::vector<int> pathAt(static_cast<std::size_t>(cornerTotal), -1);
    std::vector<int> path;
    const auto takeFrom = [&](int corner) {
        for (int e = firstOut[corner]; e >= 0; e = open[e].nextFromSameCorner)
            if (!taken[e]) {
                taken[e] = 1;
                firstOut[corner] = open[e].nextFromSameCorner;
                return e;
            }
        return -1;
    };
    for (std::size_t start = 0; start < open.size(); ++start) {
        if (taken[start]) continue;
        const int first = takeFrom(open[start].from);
        pathAt[open[first].from] = 0;
        path.assign(1, first);
        while (!path.empty()) {
            const int corner = open[path.back()].to;
            if (pathAt[corner] >= 0) {
                const int at = pathAt[corner];
                std::vector<int> loop;
                loop.reserve(path.size() - static_cast<std::size_t>(at));
                for (std::size_t k = static_cast<std::size_t>(at); k < path.size(); ++k) {
                    loop.push_back(open[path[k]].vertex);
                    pathAt[open[path[k]].from] = -1;
                }
                path.resize(static_cast<std::size_t>(at));
                if (std::string fault = AddCap(loop); !fault.empty()) return fault;
                if (path.empty()) break;
                continue;
            }
            const int next = takeFrom(corner);
            if (next < 0) return "the cut left an outline that does not close (the surface crosses itself)";
            pathAt[corner] = static_cast<int>(path.size());
            path.push_back(next);
        }
    }
    return {};
}

std::string Slicer::AddCap(const std::vector<int>& loop) {
    const Vector3 n = _plane.normal;
    const Vector3 helper = std::fabs(n.x) < 0.9f ? Vector3::Right() : Vector3::Forward();
    const Vector3 t = Vector3::Cross(n, helper).Normalized();
    const Vector3 b = Vector3::Cross(n, t);
    const TriangleMesh& source = _halves[0].half.mesh;
    std::vector<Vector2> flat;
    flat.reserve(loop.size());
    for (int v : loop) flat.push_back({Vector3::Dot(source.positions[v], t), Vector3::Dot(source.positions[v], b)});
    std::vector<std::array<int, 3>> triangles;
    triangles.reserve(loop.size());
    TriangulateOutline(flat, _straightness, triangles);
    // A fill edge between two corners that an edge of the surface already joins (the surface
    // touches the plane there, or a sliver of an earlier cut lies edge-on in it) would be used
    // by four triangles. Only a plane that meets the surface that exactly does it.
    const int count = static_cast<int>(loop.size());
    const std::vector<int>& corners = _halves[0].corners;
    for (const auto& tri : triangles)
        for (int e = 0; e < 3; ++e) {
            const int a = tri[e], b = tri[(e + 1) % 3];
            if (b == (a + 1) % count || a == (b + 1) % count) continue;
            const int ca = corners[loop[a]], cb = corners[loop[b]];
            if (_edgesOnPlane.count(PairKey(std::min(ca, cb), std::max(ca, cb))) != 0)
                return "the cut's fill would double an edge of the surface lying in the plane";
        }

    for (int h = 0; h < 2; ++h) {
        // Copied first: the negative half's own lists grow below.
        CutEdgeLoop edges;
        edges.capNormal = h == 0 ? n : -n;
        for (int v : loop) edges.vertices.push_back(source.positions[v]);
        if (!source.normals.empty())
            for (int v : loop) edges.normals.push_back(source.normals[v]);
        if (!source.boneWeights.empty())
            for (int v : loop) edges.boneWeights.push_back(source.boneWeights[v]);

        TriangleMesh& out = _halves[h].half.mesh;
        const int base = out.VertexCount();
        for (std::size_t k = 0; k < loop.size(); ++k) {
            const Vector3 p = edges.vertices[k];
            out.positions.push_back(p);
            if (!source.normals.empty()) out.normals.push_back(edges.capNormal);
            if (!source.uvs.empty()) out.uvs.push_back(Vector2(Vector3::Dot(p, t), Vector3::Dot(p, b)) * _options.capUvScale);
            if (!source.boneWeights.empty()) out.boneWeights.push_back(edges.boneWeights[k]);
        }
        auto& cap = out.subMeshes.back();
        for (const auto& tri : triangles) {
            // The negative half's open edges run along the outline; its cap runs against them.
            if (h == 0) {
                cap.insert(cap.end(), {base + tri[2], base + tri[1], base + tri[0]});
            } else {
                cap.insert(cap.end(), {base + tri[0], base + tri[1], base + tri[2]});
            }
        }
        if (h == 1) {
            std::reverse(edges.vertices.begin(), edges.vertices.end());
            std::reverse(edges.normals.begin(), edges.normals.end());
            std::reverse(edges.boneWeights.begin(), edges.boneWeights.end());
        }
        _halves[h].half.cutEdges.push_back(std::move(edges));
    }
    return {};
}

}  // namespace

SliceResult SliceMesh(const TriangleMesh& mesh, const Plane& plane, const SliceOptions& options) {
    return Slicer(mesh, plane, options).Run();
}

}  // namespace engine
