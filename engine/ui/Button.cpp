/*
 * Turns a left-button click into OnClick, testing the button's own flag, its active state and the
 * canvas groups on and above it at the moment of the click.
 */
#include "engine/ui/Button.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

ENGINE_REGISTER(Button);

void Button::DeclareFields(FieldList<Button>& fields) {
    fields.AddAccessor("interactable", &Button::Interactable, &Button::SetInteractable);
}

bool Button::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(*GetGameObject());
}

void Button::OnPointerClick(const PointerEventData& eventData) {
    // A click that fails either test is dropped here.
    if (eventData.Button != PointerButton::Left || !IsInteractable()) return;
    OnClick.Raise();
}

}  // namespace engine
