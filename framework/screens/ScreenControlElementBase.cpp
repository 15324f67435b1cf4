/*
 * Reveals an element once the elements it depends on have raised their shown events. TryShow makes
 * the element invisible, subscribes to each awaited element still to be shown and counts them.
 * Each raise lowers the count, and Show runs when it reaches zero, or at once when there was
 * nothing to wait for. Show in turn raises this element's own event, which lets its dependents go
 * on.
 */
#include "framework/screens/ScreenControlElementBase.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER(ScreenControlElementBase);

void ScreenControlElementBase::DeclareFields(engine::FieldList<ScreenControlElementBase>& fields) {
    fields.Add("_canvasGroup", &ScreenControlElementBase::_canvasGroup)
        .Add("_waitElements", &ScreenControlElementBase::_waitElements)
        .Add("_waitTargetCount", &ScreenControlElementBase::_waitTargetCount);
}

void ScreenControlElementBase::Awake() { FillCanvasGroup(); }

void ScreenControlElementBase::FillCanvasGroup() {
    if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
}

bool ScreenControlElementBase::CanShow() const { return GetGameObject()->ActiveSelf() && _isActive; }

void ScreenControlElementBase::ForceSwitchAvailability(bool isActive) {
    FillCanvasGroup();
    engine::CanvasGroup* group = _canvasGroup.Get();
    // Without a canvas group nothing changes on screen, but Show still goes on to raise the event,
    // so dependents are not held up.
    if (group == nullptr) return;
    group->SetInteractable(isActive);
    group->SetAlpha(isActive ? 1.0f : 0.0f);
}

void ScreenControlElementBase::TryShow() {
    ForceSwitchAvailability(false);
    DropWaits();
    _waitTargetCount = 0;
    const engine::Ref<ScreenControlElementBase> self(this);
    for (const engine::Ref<ScreenControlElementBase>& waited : _waitElements) {
        ScreenControlElementBase* element = waited.Get();
        // These would raise no event to wait for, so counting them would keep this element hidden.
        if (element == nullptr || element->IsShowed() || !element->CanShow()) continue;
        ++_waitTargetCount;
        const engine::EventToken token = element->OnShown.Add(this, [self](ScreenControlElementBase* shown) {
            if (ScreenControlElementBase* owner = self.Get()) owner->OnWaitElementShown(shown);
        });
        _waits.emplace_back(waited, token);
    }
    TryFinishStartShow();
}

void ScreenControlElementBase::TryFinishStartShow() {
    if (_waitTargetCount == 0) Show();
}

void ScreenControlElementBase::TryFinishShow() {
    if (_waitTargetCount == 0) Show();
}

void ScreenControlElementBase::OnWaitElementShown(ScreenControlElementBase* element) {
    // One subscription per raise: an element listed twice is counted twice.
    for (auto it = _waits.begin(); it != _waits.end(); ++it) {
        if (it->first.Get() != element) continue;
        element->OnShown.Remove(it->second);
        _waits.erase(it);
        break;
    }
    if (_waitTargetCount <= 0) return;
    // With two awaited elements the count goes 2, 1, 0, and only the second raise shows this one.
    if (--_waitTargetCount == 0) Show();
}

void ScreenControlElementBase::Show() {
    if (!CanShow()) return;
    ForceSwitchAvailability(true);
    TryInvokeShowEvent();
}

void ScreenControlElementBase::TryInvokeShowEvent() {
    if (!CanShown()) return;
    // Set before the raise, so a listener that starts another TryShow already sees this element as
    // shown and does not wait for it.
    _isShowed = true;
    OnShown.RaiseOnce(this);
}

void ScreenControlElementBase::Hide() {
    _isShowed = false;
    ForceSwitchAvailability(false);
    DropWaits();
}

void ScreenControlElementBase::DropWaits() {
    for (auto& [element, token] : _waits)
        if (ScreenControlElementBase* waited = element.Get()) waited->OnShown.Remove(token);
    _waits.clear();
}
