/*
 * Keeps a list of world-space points and a material made on demand. LateUpdate passes the scaled
 * frame time to Simulate, which ages and expires points before it may append one at the back, so
 * ages never rise along the list. Recolouring goes through GetMaterial, whose private copy takes
 * the shared material's place until OnDestroy destroys it.
 */
#include "engine/particles/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/FieldCodec.h"

namespace engine {

ENGINE_REGISTER(TrailRenderer);

void TrailRenderer::DeclareFields(FieldList<TrailRenderer>& fields) {
    fields.AddAccessor("time", &TrailRenderer::Time, &TrailRenderer::SetTime)
        .AddAccessor("minVertexDistance", &TrailRenderer::MinVertexDistance, &TrailRenderer::SetMinVertexDistance)
        .Add("emitting", &TrailRenderer::_emitting);
}

void TrailRenderer::SetTime(float seconds) {
    // The negated comparison also catches NaN.
    if (!(seconds > 0) || std::isinf(seconds)) {
        LogError("TrailRenderer " + GetName() + ": time " + std::to_string(seconds) + " is not a finite number above 0; it stays " +
                 std::to_string(_time));
        return;
    }
    _time = seconds;
}

void TrailRenderer::SetMinVertexDistance(float distance) {
    if (!(distance >= 0) || std::isinf(distance)) {
        LogError("TrailRenderer " + GetName() + ": minVertexDistance " + std::to_string(distance) +
                 " is not a finite number of 0 or more; it stays " + std::to_string(_minVertexDistance));
        return;
    }
    _minVertexDistance = distance;
}

Material* TrailRenderer::GetMaterial() {
    if (Material* own = _ownMaterial.Get()) return own;
    Material* shared = SharedMaterial();
    Material* own = shared != nullptr ? shared->Copy() : CurrentObjects().Create<Material>();
    if (shared == nullptr) own->SetName(GetName() + " trail (Instance)");
    _ownMaterial = own;
    // GetColor reads the shared slot, so the copy has to sit there for a new colour to show.
    SetSharedMaterial(own);
    return own;
}

Color TrailRenderer::GetColor() const {
    const Material* material = SharedMaterial();
    return material != nullptr ? material->GetColor() : Color::White();
}

void TrailRenderer::Simulate(float deltaTime) {
    if (deltaTime > 0) {
        for (TrailPoint& point : _points) point.age += deltaTime;
        // Oldest first: the expired ones are a prefix.
        const auto alive = std::find_if(_points.begin(), _points.end(), [this](const TrailPoint& point) { return point.age <= _time; });
        // A point exactly at the limit stays: with a time of 5, ages 5.2, 5 and 1 lose just the
        // first.
        _points.erase(_points.begin(), alive);
    }
    if (!_emitting) return;
    const Vector3 position = GetTransform().GetPosition();
    // With no points left the distance is not tested, so an emitter at rest records its spot again
    // once the old point expires.
    if (!_points.empty() && Vector3::Distance(_points.back().position, position) < _minVertexDistance) return;
    _points.push_back(TrailPoint{position, 0});
}

void TrailRenderer::LateUpdate() { Simulate(Runtime::Current().GetTime().DeltaTime()); }

void TrailRenderer::OnDestroy() { Object::Destroy(_ownMaterial.Get()); }

}  // namespace engine
