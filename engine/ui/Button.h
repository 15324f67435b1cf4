#pragma once
// A clickable interface element. A click (press and release on the element, primary button)
// raises OnClick while the button is active, enabled and interactable, and every enabled
// CanvasGroup on it and above it is interactable; otherwise it is ignored. Visual states and
// navigation join with the rest of the interface layer.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEventHandlers.h"

namespace engine {

class Button : public Behaviour, public IPointerClickHandler {
    ENGINE_CLASS(Button, Behaviour)

public:
    static void DeclareFields(FieldList<Button>& fields);

    Event<> OnClick;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Whether a click would be taken now.
    bool IsInteractable() const;

    void OnPointerClick(const PointerEventData& eventData) override;

private:
    bool _interactable = true;
};

}  // namespace engine
