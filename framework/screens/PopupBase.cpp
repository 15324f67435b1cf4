/*
 * Adds close-button handling to the base screen: Show subscribes to the live buttons, Hide drops
 * the subscriptions, and a click goes through CloseButtonClicked to ClosePopup.
 */
#include "framework/screens/PopupBase.h"

#include "engine/core/FieldCodec.h"
#include "framework/screens/ScreensManager.h"

ENGINE_REGISTER(PopupBase);

void PopupBase::DeclareFields(engine::FieldList<PopupBase>& fields) { fields.Add("closeButtons", &PopupBase::closeButtons); }

void PopupBase::Show() {
    const engine::Ref<PopupBase> self(this);
    ScreenBase::Show();
    // Code run by the base Show may destroy the popup, so no member is touched before this check.
    if (!self) return;
    // The base Show returns early for a popup already shown, yet this part still runs; releasing
    // first keeps one subscription per list entry.
    ReleaseCloseButtons();
    for (const engine::Ref<engine::Button>& button : closeButtons) {
        engine::Button* live = button.Get();
        if (live == nullptr) continue;
        const engine::EventToken token = live->OnClick.Add(this, [self] {
            if (PopupBase* popup = self.Get()) popup->CloseButtonClicked();
        });
        // The button is stored with its token, so release still works after closeButtons changes.
        _closeSubscriptions.emplace_back(button, token);
    }
}

void PopupBase::Hide(const OptionalScreenBaseHideInfo& data) {
    const engine::Ref<PopupBase> self(this);
    ScreenBase::Hide(data);
    if (self) ReleaseCloseButtons();
}

void PopupBase::ReleaseCloseButtons() {
    for (auto& [button, token] : _closeSubscriptions)
        if (engine::Button* live = button.Get()) live->OnClick.Remove(token);
    _closeSubscriptions.clear();
}

void PopupBase::CloseButtonClicked() { ClosePopup(); }

void PopupBase::ClosePopup() {
    // A popup shown without a manager (none in the scene) closes itself the same way.
    if (!ScreensManager::HasInstance()) {
        Hide(ScreenBaseHideInfo{});
        return;
    }
    ScreensManager::Instance()->HidePopup(this, ScreenBaseHideInfo{});
}
