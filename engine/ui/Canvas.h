#pragma once
// The root of a drawn and hit-tested interface tree. The enabled flag is the tree's visibility:
// a disabled canvas hides, and takes no hits for, everything below it, nested canvases
// included. A root canvas in overlay or camera mode spans the screen (its rectangle is driven).
// A nested canvas with override sorting is ordered among the root canvases by its own sorting
// order; without it, it is drawn in line with its parent canvas. Higher sorting orders are on
// top; equal orders fall back to hierarchy order. Points are hit-tested through the canvas's
// camera: a camera canvas spans the screen in pixels on its own plane, seen by its camera from
// in front (a perspective camera shows elements off that plane nearer or farther); a world
// canvas is where its transform puts it in the world. Without a camera, or for overlay, pixels
// map straight onto the canvas.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
    ENGINE_CLASS(Canvas, Behaviour)

public:
    static void DeclareFields(FieldList<Canvas>& fields);

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    // The camera of a camera or world canvas; not used for overlay.
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool overrideSorting) { _overrideSorting = overrideSorting; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int sortingOrder) { _sortingOrder = sortingOrder; }

    // No canvas above it.
    bool IsRootCanvas() const;
    // The canvas this one is drawn with: itself when root or overriding, else its parent's.
    Canvas* SortingRoot();
    // The nearest canvas on the object or its ancestors, or null.
    static Canvas* Find(const GameObject& object);
    // Brings every rectangle of the enabled canvases up to date (positions after re-parenting,
    // root canvases after a screen size change).
    static void ForceUpdateCanvases();
    // The enabled canvases of the current runtime, in the order they were enabled.
    static const std::vector<Canvas*>& EnabledCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Internal: fits a root canvas to the screen.
    void DriveRootRect();

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    bool _overrideSorting = false;
    int _sortingOrder = 0;
};

}  // namespace engine
