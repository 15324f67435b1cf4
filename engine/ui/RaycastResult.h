#pragma once
// One element under a screen point, as the hit test reports it (topmost first).
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    // The canvas the graphic is drawn with (its sorting root).
    Ref<Canvas> canvas;
    int sortingOrder = 0;

    bool IsValid() const { return gameObject.Get() != nullptr; }
};

}  // namespace engine
