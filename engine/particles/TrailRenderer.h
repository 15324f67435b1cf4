#pragma once
// A trail behind a moving object: in the late phase of each frame (scaled time) it drops the
// points older than `time` seconds and, while emitting, records the transform's world position
// once it has moved `minVertexDistance` from the last point. Points live in world space, oldest
// first. Clear forgets them all, so a pooled weapon starts its next flight without a line back
// to where it last flew. The colour lives in the material: SetColor gives the trail its own
// copy of the shared material first, so trails sharing one asset are not all recoloured.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

struct TrailPoint {
    Vector3 position;
    // Seconds since the point was recorded.
    float age = 0;
};

class TrailRenderer : public Renderer {
    ENGINE_CLASS(TrailRenderer, Renderer)

public:
    static void DeclareFields(FieldList<TrailRenderer>& fields);

    // Seconds a point lives; above 0.
    float Time() const { return _time; }
    void SetTime(float seconds);
    // World units the object moves before a new point; 0 or more.
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float distance);
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }

    void Clear() { _points.clear(); }
    const std::vector<TrailPoint>& Points() const { return _points; }
    int PositionCount() const { return static_cast<int>(_points.size()); }

    // The trail's own material, copied from the shared one (or made white) on first use.
    Material* GetMaterial();
    Color GetColor() const;
    void SetColor(Color color) { GetMaterial()->SetColor(color); }

    // Ages the points by `deltaTime` seconds and records the position (the frame does this in
    // LateUpdate).
    void Simulate(float deltaTime);

    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::vector<TrailPoint> _points;
    float _time = 5;
    float _minVertexDistance = 0.1f;
    bool _emitting = true;
    Ref<Material> _ownMaterial;
};

}  // namespace engine
