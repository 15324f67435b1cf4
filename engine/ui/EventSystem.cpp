#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(EventSystem);

namespace {

struct EventSystemList {
    std::vector<EventSystem*> enabled;
};

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    bool rotated = false;
};

Pose ChildPose(const Pose& parent, const Transform& child) {
    Pose pose;
    const Vector3 local = child.GetLocalPosition();
    const Quaternion rotation = child.GetLocalRotation();
    const Vector3 scaled = Vector3::Scale(parent.scale, local);
    pose.position = parent.position + (parent.rotated ? parent.rotation * scaled : scaled);
    pose.rotated = parent.rotated || !(rotation == Quaternion::Identity());
    pose.rotation = pose.rotated ? parent.rotation * rotation : Quaternion::Identity();
    pose.scale = Vector3::Scale(parent.scale, child.GetLocalScale());
    return pose;
}

// How a screen point looks into a canvas: straight along +Z through the pixel (overlay
// canvases, canvases without a camera, orthographic camera canvases), or along a ray from an
// eye (a perspective camera canvas, a world canvas).
struct Sight {
    Vector2 point;
    bool straight = true;
    Vector3 origin;     // of the ray, when not straight
    Vector3 direction;  // not necessarily unit length
};

// The point where the sight meets the element's plane, relative to the element and turned
// into its axes (not yet scaled); false when the plane is seen edge-on or lies behind the eye.
bool PlaneOffset(const Pose& pose, const Sight& sight, Vector3& offset) {
    if (sight.straight) {
        offset = Vector3(sight.point.x - pose.position.x, sight.point.y - pose.position.y, 0);
        if (!pose.rotated) return true;
        const Vector3 normal = pose.rotation * Vector3::Forward();
        if (std::fabs(normal.z) < 1e-6f) return false;
        offset.z = -(normal.x * offset.x + normal.y * offset.y) / normal.z;
        offset = pose.rotation.Conjugate() * offset;
        return true;
    }
    const Vector3 normal = pose.rotated ? pose.rotation * Vector3::Forward() : Vector3::Forward();
    const float facing = Vector3::Dot(normal, sight.direction);
    if (std::fabs(facing) < 1e-6f) return false;
    const float along = Vector3::Dot(normal, pose.position - sight.origin) / facing;
    if (!(along > 0)) return false;
    offset = sight.origin + sight.direction * along - pose.position;
    if (pose.rotated) offset = pose.rotation.Conjugate() * offset;
    return true;
}

// The screen point on the element's plane, in the element's own space; false when the plane
// is seen edge-on, lies behind the eye or is squashed to nothing.
bool ToLocal(const Pose& pose, const Sight& sight, Vector2& local) {
    Vector3 offset;
    if (!PlaneOffset(pose, sight, offset)) return false;
    if (pose.scale.x == 1 && pose.scale.y == 1) {
        local = Vector2(offset.x, offset.y);
        return true;
    }
    if (pose.scale.x == 0 || pose.scale.y == 0) return false;
    local = Vector2(offset.x / pose.scale.x, offset.y / pose.scale.y);
    return true;
}

// Whether the canvases on the object and above it are all enabled, and whether the nearest
// canvas with a raycaster has it enabled.
struct CanvasState {
    bool visible = true;
    bool receives = false;
};

CanvasState StateAbove(const GameObject& object) {
    CanvasState state;
    bool raycasterFound = false;
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->GetParent()) {
        const GameObject& node = *at->GetGameObject();
        const Canvas* canvas = node.GetComponent<Canvas>();
        if (canvas == nullptr) continue;
        if (!canvas->GetEnabled()) state.visible = false;
        if (!raycasterFound) {
            if (const auto* raycaster = node.GetComponent<GraphicRaycaster>()) {
                raycasterFound = true;
                state.receives = raycaster->GetEnabled();
            }
        }
    }
    return state;
}

Pose WorldPose(const Transform& transform) {
    Pose pose;
    pose.position = transform.GetPosition();
    pose.rotation = transform.GetRotation();
    pose.rotated = !(pose.rotation == Quaternion::Identity());
    pose.scale = transform.GetLossyScale();
    return pose;
}

// Sibling indices from the scene root down, for ordering canvases of equal sorting order.
std::vector<int> HierarchyPath(const GameObject& object) {
    std::vector<int> path;
    const Transform* at = &object.GetTransform();
    for (; at->GetParent() != nullptr; at = at->GetParent()) path.push_back(at->GetSiblingIndex());
    const GameObject* root = at->GetGameObject();
    int rootIndex = 0;
    if (const Scene* scene = root->GetScene()) {
        const auto& roots = scene->RootObjects();
        rootIndex = static_cast<int>(std::find(roots.begin(), roots.end(), root) - roots.begin());
    }
    path.push_back(rootIndex);
    path.push_back(root->SceneHandle());
    std::reverse(path.begin(), path.end());
    return path;
}

// The canvas at the top of this one's chain: its render mode and camera hold for the nested ones.
const Canvas& RootCanvasOf(const Canvas& canvas) {
    const Canvas* at = &canvas;
    while (!at->IsRootCanvas()) at = Canvas::Find(*at->GetTransform().GetParent()->GetGameObject());
    return *at;
}

// The camera a canvas is seen through; none for overlay canvases.
const Camera* EventCameraOf(const Canvas& canvas) {
    const Canvas& root = RootCanvasOf(canvas);
    return root.GetRenderMode() == RenderMode::ScreenSpaceOverlay ? nullptr : root.WorldCamera();
}

Sight SightInto(const Canvas& canvas, const Camera* camera, Vector2 point) {
    Sight sight;
    sight.point = point;
    if (camera == nullptr) return sight;
    const Canvas& root = RootCanvasOf(canvas);
    if (root.GetRenderMode() == RenderMode::WorldSpace) {
        const Ray ray = camera->ScreenPointToRay(point);
        sight.straight = false;
        sight.origin = ray.origin;
        sight.direction = ray.direction;
        return sight;
    }
    // A camera canvas spans the screen on its own plane, so pixels on that plane are seen
    // where they are; a perspective camera sits in front of the screen's centre at the
    // distance where its field of view spans the screen's height.
    if (camera->Orthographic()) return sight;
    const ApplicationState& app = Runtime::Current().App();
    const float plane = root.GetTransform().GetPosition().z;
    const float distance = app.screenHeight * 0.5f * camera->ProjectionMatrix().At(1, 1);
    sight.straight = false;
    sight.origin = Vector3(app.screenWidth * 0.5f, app.screenHeight * 0.5f, plane - distance);
    sight.direction = Vector3(point.x, point.y, plane) - sight.origin;
    return sight;
}

class HitWalker {
public:
    HitWalker(Vector2 point, std::vector<RaycastResult>& results, bool firstOnly)
        : _point(point), _results(results), _firstOnly(firstOnly) {}

    // False once the first hit is found and only that one was asked for.
    bool WalkCanvas(Canvas& canvas) {
        _canvas = &canvas;
        _camera = EventCameraOf(canvas);
        _sight = SightInto(canvas, _camera, _point);
        Transform& transform = canvas.GetTransform();
        const CanvasState state = StateAbove(*canvas.GetGameObject());
        if (!state.visible) return true;
        auto* rect = RectTransform::Of(&transform);
        Rect parentRect;
        if (rect != nullptr) {
            parentRect = rect->ParentRect();
            rect->SyncTo(parentRect);
        }
        return Walk(transform, rect, WorldPose(transform), parentRect, state.receives, true);
    }

private:
    enum class Kind : unsigned char { Other, Graphic, Canvas, Raycaster, Rect };
    // Class checks by pointer against the few classes met in one walk; the base-chain test runs
    // once per class, not once per component.
    Kind KindOf(const ClassInfo& type) {
        for (const auto& [known, kind] : _kinds)
            if (known == &type) return kind;
        Kind kind = Kind::Other;
        if (type.IsA(Graphic::StaticClass())) {
            kind = Kind::Graphic;
        } else if (type.IsA(Canvas::StaticClass())) {
            kind = Kind::Canvas;
        } else if (type.IsA(GraphicRaycaster::StaticClass())) {
            kind = Kind::Raycaster;
        } else if (type.IsA(RectTransform::StaticClass())) {
            kind = Kind::Rect;
        }
        _kinds.emplace_back(&type, kind);
        return kind;
    }
    RectTransform* AsRect(Transform& transform) {
        const ClassInfo& type = transform.GetClass();
        if (&type == &RectTransform::StaticClass()) return static_cast<RectTransform*>(&transform);
        return KindOf(type) == Kind::Rect ? static_cast<RectTransform*>(&transform) : nullptr;
    }

    // Topmost first: later children before earlier ones, children before their parent.
    // `rect` is the transform as a RectTransform (null for a plain one), already in line.
    bool Walk(Transform& transform, RectTransform* rect, const Pose& pose, const Rect& parentRect, bool receives,
              bool isSortRoot) {
        GameObject& object = *transform.GetGameObject();
        if (!object.ActiveInHierarchy()) return true;
        // Most elements are leaves the point misses: they are passed over before their
        // components are looked at.
        if (transform.Children().empty()) {
            if (rect == nullptr) return true;
            Vector2 local;
            if (!ToLocal(pose, _sight, local) || !rect->RectIn(parentRect).Contains(local)) return true;
        }
        const auto& components = object.Components();
        bool hasGraphic = false;
        const Canvas* canvas = nullptr;
        const Behaviour* raycaster = nullptr;
        // The transform comes first and is never one of these.
        for (std::size_t i = 1; i < components.size(); ++i) {
            Component* component = components[i];
            if (!component->IsAlive()) continue;
            switch (KindOf(component->GetClass())) {
                case Kind::Graphic: hasGraphic = true; break;
                case Kind::Canvas:
                    if (canvas == nullptr) canvas = static_cast<const Canvas*>(component);
                    break;
                case Kind::Raycaster:
                    if (raycaster == nullptr) raycaster = static_cast<const Behaviour*>(component);
                    break;
                default: break;
            }
        }
        if (canvas != nullptr) {
            if (!canvas->GetEnabled()) return true;
            // Drawn with its own sorting; walked on its own turn.
            if (!isSortRoot && canvas->OverrideSorting()) return true;
            if (raycaster != nullptr) receives = raycaster->GetEnabled();
        }
        Rect own;
        if (rect != nullptr) own = rect->RectIn(parentRect);
        const auto& children = transform.Children();
        // The point in this element's plane, for passing over the leaf children it misses
        // without taking their poses (only where this element faces the screen).
        Vector2 pointHere;
        const bool canPassOver = rect != nullptr && !pose.rotated && ToLocal(pose, _sight, pointHere);
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            Transform& child = **it;
            RectTransform* childRect = AsRect(child);
            if (canPassOver && childRect != nullptr && IsMissedLeaf(*childRect, own, pointHere, _sight.straight)) continue;
            // In line before its pose is taken.
            if (childRect != nullptr) childRect->SyncTo(own);
            if (!Walk(child, childRect, ChildPose(pose, child), own, receives, false)) return false;
        }
        if (!hasGraphic || rect == nullptr || !receives) return true;
        Vector2 local;
        if (!ToLocal(pose, _sight, local) || !own.Contains(local)) return true;
        // Handles first: a custom hit test may add, remove or destroy components.
        std::vector<Ref<Graphic>> candidates;
        for (std::size_t i = 1; i < components.size(); ++i)
            if (components[i]->IsAlive() && KindOf(components[i]->GetClass()) == Kind::Graphic)
                candidates.emplace_back(static_cast<Graphic*>(components[i]));
        const Ref<GameObject> handle(&object);
        for (const Ref<Graphic>& candidate : candidates) {
            Graphic* graphic = candidate.Get();
            if (graphic == nullptr || handle.Get() == nullptr) continue;
            if (!graphic->GetEnabled() || !graphic->RaycastTarget()) continue;
            if (!graphic->IsRaycastLocationValid(_point, _camera)) continue;
            _results.push_back(RaycastResult{handle, Ref<Graphic>(graphic), Ref<Canvas>(_canvas), _canvas->SortingOrder()});
            if (_firstOnly) return false;
        }
        return true;
    }

    // A leaf that the point misses, or that is inactive, with no rotation or scale of its own
    // (and, seen along a slanted ray, on its parent's plane).
    static bool IsMissedLeaf(const RectTransform& child, const Rect& parentRect, Vector2 pointInParent, bool straight) {
        if (!child.Children().empty()) return false;
        if (!child.GetGameObject()->ActiveInHierarchy()) return true;
        const Vector3 scale = child.GetLocalScale();
        if (scale.x != 1 || scale.y != 1 || !(child.GetLocalRotation() == Quaternion::Identity())) return false;
        if (!straight && child.GetLocalPosition().z != 0) return false;
        const Vector2 local = pointInParent - child.SyncedLocalPosition(parentRect);
        return !child.RectIn(parentRect).Contains(local);
    }

    Vector2 _point;
    std::vector<RaycastResult>& _results;
    bool _firstOnly;
    Canvas* _canvas = nullptr;
    const Camera* _camera = nullptr;
    Sight _sight;
    std::vector<std::pair<const ClassInfo*, Kind>> _kinds;
};

// The canvases walked on their own, topmost first.
std::vector<Canvas*> SortRoots() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Canvas::EnabledCanvases())
        if (canvas->IsAlive() && (canvas->OverrideSorting() || canvas->IsRootCanvas())) roots.push_back(canvas);
    if (roots.size() < 2) return roots;
    std::vector<std::pair<Canvas*, std::vector<int>>> keyed;
    keyed.reserve(roots.size());
    for (Canvas* canvas : roots) keyed.emplace_back(canvas, HierarchyPath(*canvas->GetGameObject()));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first->SortingOrder() != b.first->SortingOrder()) return a.first->SortingOrder() > b.first->SortingOrder();
        return a.second > b.second;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) roots[i] = keyed[i].first;
    return roots;
}

void RunRaycast(Vector2 screenPoint, std::vector<RaycastResult>& results, bool firstOnly) {
    results.clear();
    HitWalker walker(screenPoint, results, firstOnly);
    for (Canvas* canvas : SortRoots()) {
        if (canvas->IsRootCanvas()) canvas->DriveRootRect();
        if (!walker.WalkCanvas(*canvas)) return;
    }
}

}  // namespace

EventSystem* EventSystem::Current() {
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr) return nullptr;
    const auto& list = runtime->Service<EventSystemList>().enabled;
    return list.empty() ? nullptr : list.front();
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    RunRaycast(screenPoint, results, false);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> results;
    RunRaycast(screenPoint, results, false);
    return results;
}

std::vector<Canvas*> EventSystem::SortedCanvasesTopmostFirst() { return SortRoots(); }

RaycastResult EventSystem::Raycast(Vector2 screenPoint) {
    std::vector<RaycastResult> results;
    RunRaycast(screenPoint, results, true);
    return results.empty() ? RaycastResult{} : results.front();
}

bool EventSystem::IsPointerDown(int pointerId) const {
    return std::any_of(_presses.begin(), _presses.end(), [&](const Press& press) { return press.pointerId == pointerId; });
}

GameObject* EventSystem::PressedObject(int pointerId) const {
    for (const Press& press : _presses)
        if (press.pointerId == pointerId) return press.pressed.Get();
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& list = Runtime::Current().Service<EventSystemList>().enabled;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void EventSystem::OnDisable() {
    if (Runtime* runtime = Runtime::TryCurrent()) std::erase(runtime->Service<EventSystemList>().enabled, this);
    ReleaseAll();
}

void EventSystem::Update() {
    if (Current() != this) return;
    const auto span = Input::Current().Touches();
    // Copied: handlers may post input or switch this system off while the events go out.
    const std::vector<Touch> touches(span.begin(), span.end());
    const Ref<EventSystem> self(this);
    for (const Touch& touch : touches) {
        if (!self || !IsActiveAndEnabled()) return;
        PointerEventData data;
        data.PointerId = touch.fingerId;
        data.Position = touch.position;
        if (touch.phase == TouchPhase::Began) {
            data.PressPosition = touch.position;
            Begin(data);
        } else if (touch.IsReleased()) {
            End(data, touch.phase == TouchPhase::Ended);
        }
    }
}

void EventSystem::Begin(const PointerEventData& data) {
    // A second press of a finger that is down: the first one ends without a click.
    if (IsPointerDown(data.PointerId)) End(data, false);
    const RaycastResult hit = Raycast(data.Position);
    GameObject* object = hit.gameObject.Get();
    if (object == nullptr) return;
    // Decided before the down goes out: its handlers may change the tree.
    const Ref<GameObject> clickTarget(ExecuteEvents::GetEventHandler<IPointerClickHandler>(*object));
    GameObject* down = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        *object, [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
    Press press;
    press.pointerId = data.PointerId;
    press.pressed = down != nullptr ? Ref<GameObject>(down) : clickTarget;
    press.clickTarget = clickTarget;
    press.pressPosition = data.PressPosition;
    if (press.pressed.Get() == nullptr && clickTarget.Get() == nullptr) return;
    _presses.push_back(press);
}

void EventSystem::End(const PointerEventData& eventData, bool allowClick) {
    const auto found = std::find_if(_presses.begin(), _presses.end(),
                                    [&](const Press& press) { return press.pointerId == eventData.PointerId; });
    if (found == _presses.end()) return;
    const Press press = *found;
    _presses.erase(found);
    PointerEventData data = eventData;
    data.PressPosition = press.pressPosition;
    // The release point is judged before the up goes out, as the press was before the down.
    bool click = false;
    if (allowClick && press.clickTarget.Get() != nullptr) {
        const RaycastResult hit = Raycast(data.Position);
        if (GameObject* object = hit.gameObject.Get())
            click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(*object) == press.clickTarget.Get();
    }
    if (GameObject* pressed = press.pressed.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(*pressed, [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    if (!click) return;
    if (GameObject* target = press.clickTarget.Get())
        ExecuteEvents::Execute<IPointerClickHandler>(*target, [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
}

void EventSystem::ReleaseAll() {
    std::vector<Press> presses;
    presses.swap(_presses);
    for (const Press& press : presses) {
        GameObject* pressed = press.pressed.Get();
        if (pressed == nullptr) continue;
        PointerEventData data;
        data.PointerId = press.pointerId;
        data.Position = press.pressPosition;
        data.PressPosition = press.pressPosition;
        ExecuteEvents::Execute<IPointerUpHandler>(*pressed, [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    }
}

}  // namespace engine
