#pragma once
// Alpha and interactivity for a whole subtree. Groups on an element's ancestors (and on the
// element) combine: alphas multiply, and one group that is not interactable makes every
// widget below it not interactable. Only enabled groups count. Interactable gates widgets
// (buttons) only; hit testing and plain pointer handlers are not affected.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Behaviour {
    ENGINE_CLASS(CanvasGroup, Behaviour)

public:
    static void DeclareFields(FieldList<CanvasGroup>& fields);

    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Whether the groups on the object and its ancestors let widgets there interact.
    static bool AllowsInteraction(const GameObject& object);
    // The product of the alphas of the groups on the object and its ancestors.
    static float CombinedAlpha(const GameObject& object);

private:
    float _alpha = 1;
    bool _interactable = true;
};

}  // namespace engine
