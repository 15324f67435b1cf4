/*
 * Turns an object's pose, the runtime's screen size and the lens values into screen points, world
 * points, rays and the view and projection matrices. The point conversions, the ray and the
 * projection take the width and height of the view from HalfExtents, so they agree on what is
 * visible. The setters here store a checked but unclamped value, and the limits are applied only
 * when a query runs. Nothing is cached, so a new pose, screen size or setting shows in the next
 * query.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/FiniteSetting.h"
#include "engine/log/Log.h"
#include "engine/render/EnabledList.h"

namespace engine {

ENGINE_REGISTER(Camera);

namespace {

constexpr float MinFieldOfView = 0.00001f;
constexpr float MaxFieldOfView = 179.0f;
constexpr float MinOrthographicSize = 0.00001f;
constexpr float MinNearPlane = 0.00001f;
constexpr float MinPlaneGap = 0.00001f;
// Depths closer to the camera's plane than this divide as if they were this far: the point
// lands far off screen on its own side instead of at infinity or NaN.
constexpr float MinProjectedDepth = 1e-6f;

// Each side counts as at least one pixel, so a zero-sized screen can't cause a division by zero in
// Aspect or ScreenToNormalized.
Vector2 ScreenSize() {
    const ApplicationState& app = Runtime::Current().App();
    return {std::max(app.screenWidth, 1.0f), std::max(app.screenHeight, 1.0f)};
}

}  // namespace

void Camera::DeclareFields(FieldList<Camera>& fields) {
    // The fields with a rule are bound to their setters rather than to the members; the flag and
    // the mask have no invalid value and are bound directly.
    fields.Add("orthographic", &Camera::_orthographic)
        .AddAccessor("orthographicSize", &Camera::OrthographicSize, &Camera::SetOrthographicSize)
        .AddAccessor("fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
        .AddAccessor("nearClipPlane", &Camera::NearClipPlane, &Camera::SetNearClipPlane)
        .AddAccessor("farClipPlane", &Camera::FarClipPlane, &Camera::SetFarClipPlane)
        .AddAccessor("backgroundColor", &Camera::BackgroundColor, &Camera::SetBackgroundColor)
        .AddAccessor("depth", &Camera::Depth, &Camera::SetDepth)
        .AddAccessor("clearFlags", &Camera::ClearFlags, &Camera::SetClearFlags)
        .Add("cullingMask", &Camera::_cullingMask);
}

void Camera::SetDepth(float depth) {
    if (IsFiniteSetting("Camera", "depth", depth)) _depth = depth;
}

void Camera::SetClearFlags(CameraClearFlags flags) {
    // The range test relies on the enum values running from 1 to 4 without a gap, so a new flag
    // has to extend the last bound.
    if (flags < CameraClearFlags::Skybox || flags > CameraClearFlags::Nothing) {
        LogError("Camera: clear flags " + std::to_string(static_cast<int>(flags)) + " do not exist; they stay " +
                 std::to_string(static_cast<int>(_clearFlags)));
        return;
    }
    _clearFlags = flags;
}

void Camera::OnEnable() { EnabledList<Camera>::Add(this); }
void Camera::OnDisable() { EnabledList<Camera>::Remove(this); }
const std::vector<Camera*>& Camera::Enabled() { return EnabledList<Camera>::Of(); }

void Camera::SetOrthographicSize(float size) {
    if (IsFiniteSetting("Camera", "orthographic size", size)) _orthographicSize = size;
}

void Camera::SetFieldOfView(float degrees) {
    if (IsFiniteSetting("Camera", "field of view", degrees)) _fieldOfView = degrees;
}

void Camera::SetNearClipPlane(float distance) {
    if (IsFiniteSetting("Camera", "near clip plane", distance)) _nearClipPlane = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (IsFiniteSetting("Camera", "far clip plane", distance)) _farClipPlane = distance;
}

void Camera::SetBackgroundColor(Color color) {
    if (IsFiniteSetting("Camera", "background colour", color)) _backgroundColor = color;
}

float Camera::Aspect() const {
    const Vector2 screen = ScreenSize();
    return screen.x / screen.y;
}

float Camera::TanHalfFieldOfView() const {
    // The upper limit stays short of 180 degrees, where the tangent of the half angle grows
    // without bound.
    const float degrees = std::clamp(_fieldOfView, MinFieldOfView, MaxFieldOfView);
    // Dividing by 360 instead of 180 halves the angle while converting it to radians: 60 degrees
    // gives tan(30 degrees), about 0.577.
    return static_cast<float>(std::tan(static_cast<double>(degrees) * (3.14159265358979323846 / 360.0)));
}

float Camera::UsableOrthographicSize() const { return std::max(_orthographicSize, MinOrthographicSize); }

Vector2 Camera::HalfExtents() const {
    // A tangent is the half height at depth 1, so perspective callers must still scale by depth,
    // while the orthographic size is already in world units.
    const float halfHeight = _orthographic ? UsableOrthographicSize() : TanHalfFieldOfView();
    return {halfHeight * Aspect(), halfHeight};
}

Vector2 Camera::ScreenToNormalized(Vector2 screenPoint) const {
    const Vector2 screen = ScreenSize();
    // On a screen 1920 wide, x = 0 gives -1, 960 gives 0 and 1920 gives 1; pixels outside the
    // screen pass beyond that range unclamped.
    return {screenPoint.x / screen.x * 2.0f - 1.0f, screenPoint.y / screen.y * 2.0f - 1.0f};
}

void Camera::UsablePlanes(float& nearPlane, float& farPlane) const {
    nearPlane = std::max(_nearClipPlane, MinNearPlane);
    // The far plane is measured against the already clamped near plane, so the order matters: near
    // 0.3 with far 0.1 yields a far plane of 0.30001.
    farPlane = std::max(_farClipPlane, nearPlane + MinPlaneGap);
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    const Transform& transform = GetTransform();
    // The conjugate undoes the rotation only while the quaternion has unit length.
    const Vector3 local = transform.GetRotation().Conjugate() * (worldPoint - transform.GetPosition());
    const Vector2 half = HalfExtents();
    float divisor = 1.0f;
    // copysign keeps the side of the camera's plane the point is on. Only the divisor is adjusted;
    // the returned z remains the true depth.
    if (!_orthographic) divisor = std::fabs(local.z) < MinProjectedDepth ? std::copysign(MinProjectedDepth, local.z) : local.z;
    const Vector2 screen = ScreenSize();
    // Dividing by the half extent gives -1..1 across the view, which is then mapped to pixels: on
    // a 1920 wide screen 0.5 becomes 1.5 * 0.5 * 1920 = 1440.
    const float x = (local.x / (divisor * half.x) + 1.0f) * 0.5f * screen.x;
    const float y = (local.y / (divisor * half.y) + 1.0f) * 0.5f * screen.y;
    return {x, y, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    const Vector2 normalized = ScreenToNormalized({screenPoint.x, screenPoint.y});
    const Vector2 half = HalfExtents();
    // The perspective view widens in proportion to depth, so at z = 0 every pixel gives the
    // camera's own position.
    const float scale = _orthographic ? 1.0f : screenPoint.z;
    const Vector3 local(normalized.x * half.x * scale, normalized.y * half.y * scale, screenPoint.z);
    const Transform& transform = GetTransform();
    return transform.GetPosition() + transform.GetRotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    const Vector2 normalized = ScreenToNormalized(screenPoint);
    const Vector2 half = HalfExtents();
    float nearPlane = 0, farPlane = 0;
    UsablePlanes(nearPlane, farPlane);
    const Transform& transform = GetTransform();
    const Quaternion rotation = transform.GetRotation();
    const Vector3 position = transform.GetPosition();
    if (_orthographic) {
        // Orthographic rays are parallel: the pixel moves the origin and leaves the direction
        // alone.
        const Vector3 origin(normalized.x * half.x, normalized.y * half.y, nearPlane);
        return Ray(position + rotation * origin, rotation * Vector3::Forward());
    }
    // With z at 1, multiplying by the near distance puts the origin at exactly that depth rather
    // than at that distance along a slanted ray.
    const Vector3 direction(normalized.x * half.x, normalized.y * half.y, 1.0f);
    return Ray(position + rotation * (direction * nearPlane), rotation * direction);
}

RenderMatrix Camera::WorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    const Quaternion inverse = transform.GetRotation().Conjugate();
    // The inverse pose: undo the translation, then the rotation.
    RenderMatrix view = RenderMatrix::TRS(Vector3::Zero(), inverse, Vector3::One());
    // Undoing the pose is inverse * (p - position), so the translation is the negated position
    // after rotation. An unrotated camera at z = -10 gets +10 here, which puts the world's origin
    // at depth 10.
    const Vector3 moved = inverse * -transform.GetPosition();
    view.m[12] = moved.x;
    view.m[13] = moved.y;
    view.m[14] = moved.z;
    return view;
}

RenderMatrix Camera::ProjectionMatrix() const {
    const Vector2 half = HalfExtents();
    float n = 0, f = 0;
    UsablePlanes(n, f);
    RenderMatrix projection;
    projection.m.fill(0);
    // Elements are stored column by column, so 12 to 14 hold the translation and 11 feeds z into
    // w.
    projection.m[0] = 1.0f / half.x;
    projection.m[5] = 1.0f / half.y;
    if (_orthographic) {
        // Depth maps linearly: with n = 1 and f = 3 the scale is 1 and the offset -2, so depth 1
        // gives -1 and depth 3 gives 1.
        projection.m[10] = 2.0f / (f - n);
        projection.m[14] = -(f + n) / (f - n);
        projection.m[15] = 1.0f;
    } else {
        // These terms count on the later divide by w: with n = 1 and f = 3 they are 2 and -3, so
        // depth 3 gives (6 - 3) / 3 = 1.
        projection.m[10] = (f + n) / (f - n);
        projection.m[14] = -2.0f * f * n / (f - n);
        projection.m[11] = 1.0f;  // w = the depth along +Z
    }
    return projection;
}

}  // namespace engine
