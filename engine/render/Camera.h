#pragma once
// A camera: the view of the world from its object's pose, and the maths between the world and
// the screen. The camera looks along its object's +Z with +Y up (the engine's left-handed
// convention); the object's scale is ignored. Screen points are pixels with the origin at the
// bottom-left and y up, over the whole screen of the runtime (the aspect is the screen's width
// over its height); their z is the distance in front of the camera along its view, negative
// behind it. The field of view is vertical, in degrees. Values a projection cannot use are
// refused by the setters (non-finite: one error line, the value kept) or clamped when used
// (a field of view outside 0.00001..179, an orthographic size below 0.00001, a far plane not
// beyond the near one), so no query ever returns NaN. Nothing is drawn here; the render back
// end receives ProjectionMatrix and WorldToCameraMatrix in a RenderView when drawing comes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderMatrix.h"

namespace engine {

// What a camera clears before it draws: the sky (the skybox colour, else the background
// colour), the background colour, the depth only (drawn over the cameras before it), nothing.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
    ENGINE_CLASS(Camera, Behaviour)

public:
    static void DeclareFields(FieldList<Camera>& fields);

    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Half the view's height in world units, for the orthographic mode.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);
    // Vertical, in degrees, for the perspective mode.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    // Distances from the camera along its view.
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance);
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance);
    // What the view is cleared to before the world is drawn.
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color);
    // The screen's width over its height.
    float Aspect() const;
    // Cameras draw in ascending depth (equal depths in the order they were enabled).
    float Depth() const { return _depth; }
    void SetDepth(float depth);
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    // An unknown value is one error line; the flags stay.
    void SetClearFlags(CameraClearFlags flags);
    // The layers drawn: bit n for layer n.
    int CullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(_cullingMask) >> layer) & 1u) != 0; }

    void OnEnable() override;
    void OnDisable() override;
    // The enabled cameras of the current runtime, in the order they were enabled.
    static const std::vector<Camera*>& Enabled();

    // x and y in pixels, z the depth along the view (negative behind the camera). A point in
    // the camera's own plane (depth 0) maps far outside the screen, never to NaN.
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    // The world point at pixel (x, y), z world units in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    // From the near plane through the pixel, away from the camera.
    Ray ScreenPointToRay(Vector2 screenPoint) const;

    // World space to the camera's (left-handed, +Z along the view).
    RenderMatrix WorldToCameraMatrix() const;
    // The camera's space to clip space as RenderView asks for it: after the divide by w (the
    // depth for perspective, 1 for orthographic) x, y and z lie in -1..1 inside the view
    // volume, z = -1 on the near plane and +1 on the far one. Since the camera's space already
    // looks along +Z, no axis is flipped for a right-handed clip space.
    RenderMatrix ProjectionMatrix() const;

private:
    // tan(half the clamped field of view).
    float TanHalfFieldOfView() const;
    float UsableOrthographicSize() const;
    // The half extents of the view at depth 1 (perspective) or at any depth (orthographic).
    Vector2 HalfExtents() const;
    // Normalised view coordinates (-1..1 across the screen) of a pixel.
    Vector2 ScreenToNormalized(Vector2 screenPoint) const;
    void UsablePlanes(float& nearPlane, float& farPlane) const;

    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    float _depth = 0;
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    int _cullingMask = -1;
};

}  // namespace engine
