/*
 * Holds one click subscription from Show to Hide and forwards each click to Click.
 */
#include "framework/screens/ButtonBase.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER(ButtonBase);

void ButtonBase::DeclareFields(engine::FieldList<ButtonBase>& fields) { fields.Add("button", &ButtonBase::button); }

void ButtonBase::Awake() { FillButton(); }

void ButtonBase::FillButton() {
    if (!button) button = GetComponent<engine::Button>();
}

void ButtonBase::Create() { FillButton(); }

void ButtonBase::Initialize(const ScreenBaseShowInfoPtr&) {}

void ButtonBase::Show() {
    // Drops the subscription of an earlier Show, so that showing twice does not call Click twice
    // per press.
    Hide();
    engine::Button* target = button.Get();
    if (target == nullptr) return;
    const engine::Ref<ButtonBase> self(this);
    _subscription = target->OnClick.Add(this, [self] {
        if (ButtonBase* owner = self.Get()) owner->Click();
    });
    _listened = target;
}

void ButtonBase::Hide() {
    // The token belongs to the button subscribed to, not to whatever the field holds now. A
    // repeated Hide finds _listened empty and removes nothing.
    if (engine::Button* listened = _listened.Get()) listened->OnClick.Remove(_subscription);
    _listened = nullptr;
    _subscription = {};
}
