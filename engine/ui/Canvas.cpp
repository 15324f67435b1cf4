/*
 * Keeps the current runtime's list of enabled canvases and lines up their rectangles from the top
 * down. Enabling a canvas lists it, fits its rectangle to the screen if that is screen driven, and
 * syncs its subtree; ForceUpdateCanvases repeats the fit and the sync for each listed root. Hit
 * testing picks its starting canvases from the same list.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(Canvas);

namespace {
struct CanvasList {
    std::vector<Canvas*> enabled;
};

// Parents go first, as each child is placed against its parent's own rectangle. A plain transform
// ends the descent, so rectangles below it are not synced.
void SyncSubtree(Transform& transform, const Rect& parentRect) {
    auto* rect = RectTransform::Of(&transform);
    if (rect == nullptr) return;
    rect->SyncTo(parentRect);
    const Rect own = rect->RectIn(parentRect);
    for (Transform* child : transform.Children()) SyncSubtree(*child, own);
}
}  // namespace

void Canvas::DeclareFields(FieldList<Canvas>& fields) {
    fields.Add("renderMode", &Canvas::_renderMode)
        .Add("worldCamera", &Canvas::_worldCamera)
        .Add("overrideSorting", &Canvas::_overrideSorting)
        .Add("sortingOrder", &Canvas::_sortingOrder);
}

Camera* Canvas::WorldCamera() const { return _worldCamera.Get(); }

void Canvas::SetWorldCamera(Camera* camera) { _worldCamera = camera; }

const std::vector<Canvas*>& Canvas::EnabledCanvases() { return Runtime::Current().Service<CanvasList>().enabled; }

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    DriveRootRect();
}

Canvas* Canvas::Find(const GameObject& object) {
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->GetParent())
        if (auto* canvas = at->GetGameObject()->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    // The search starts at the parent because Find also looks on the object it is given.
    const Transform* parent = GetTransform().GetParent();
    return parent == nullptr || Find(*parent->GetGameObject()) == nullptr;
}

Canvas* Canvas::SortingRoot() {
    Canvas* at = this;
    // Climbs one canvas at a time: with C inside B inside A and only B overriding, C and B both
    // give B, and A gives A.
    while (!at->_overrideSorting) {
        const Transform* parent = at->GetTransform().GetParent();
        Canvas* above = parent != nullptr ? Find(*parent->GetGameObject()) : nullptr;
        if (above == nullptr) break;
        at = above;
    }
    return at;
}

void Canvas::DriveRootRect() {
    auto* rect = RectTransform::Of(&GetTransform());
    if (rect == nullptr || !rect->IsScreenDriven()) return;
    const ApplicationState& app = Runtime::Current().App();
    const Vector2 screen(app.screenWidth, app.screenHeight);
    // Both values are written only when they differ, to spare handlers needless notice. With pivot
    // (0.5, 0.5), a 1920 by 1080 screen gives position (960, 540).
    if (!(rect->SizeDelta() == screen)) rect->SetSizeDelta(screen);
    const Vector2 position = Vector2::Scale(rect->Pivot(), screen);
    if (!(rect->AnchoredPosition() == position)) rect->SetAnchoredPosition(position);
}

void Canvas::ForceUpdateCanvases() {
    // Copied: driving a rectangle notifies handlers, which may switch canvases.
    const std::vector<Canvas*> canvases = EnabledCanvases();
    // A handler may also destroy a canvas further along; its handle then gives null and is
    // skipped.
    std::vector<Ref<Canvas>> handles(canvases.begin(), canvases.end());
    for (const Ref<Canvas>& handle : handles) {
        Canvas* canvas = handle.Get();
        if (canvas == nullptr || !canvas->IsRootCanvas()) continue;
        canvas->DriveRootRect();
        SyncSubtree(canvas->GetTransform(), Rect());
    }
}

void Canvas::Awake() { DriveRootRect(); }

void Canvas::OnEnable() {
    auto& list = Runtime::Current().Service<CanvasList>().enabled;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    DriveRootRect();
    if (auto* rect = RectTransform::Of(&GetTransform())) {
        SyncSubtree(*rect, rect->ParentRect());
    }
}

void Canvas::OnDisable() {
    // With no current runtime there is no list to leave.
    if (Runtime* runtime = Runtime::TryCurrent()) std::erase(runtime->Service<CanvasList>().enabled, this);
}

}  // namespace engine
