#include "engine/ui/Button.h"

namespace engine {

ENGINE_REGISTER(Button);

void Button::DeclareFields(FieldList<Button>& fields) {
    fields.AddAccessor("interactable", &Button::Interactable, &Button::SetInteractable);
}

void Button::OnPointerClick(const PointerEventData& eventData) {
    if (eventData.Button != PointerButton::Left || !IsInteractable()) return;
    OnClick.Raise();
}

}  // namespace engine
