/*
 * Turns clicks of a button into a key on the event bus. OnEnable subscribes and remembers both the
 * button and the token, and OnDisable needs the two to unsubscribe.
 */
#include "framework/events/ButtonClickListener.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "framework/events/EventsManager.h"

ENGINE_REGISTER(ButtonClickListener);

void ButtonClickListener::DeclareFields(engine::FieldList<ButtonClickListener>& fields) {
    fields.Add("_key", &ButtonClickListener::_key).Add("_button", &ButtonClickListener::_button);
}

void ButtonClickListener::OnEnable() {
    engine::Button* button = _button.Get();
    if (button == nullptr) {
        engine::LogError("ButtonClickListener on '" + GetName() + "': no button to listen to; the key '" + _key + "' is never sent");
        return;
    }
    // The callback holds a Ref rather than this, so a click that arrives after the listener is
    // destroyed finds null and does nothing.
    const engine::Ref<ButtonClickListener> self(this);
    _subscription = button->OnClick.Add(this, [self] {
        if (ButtonClickListener* listener = self.Get()) listener->OnClick();
    });
    _listened = button;
}

void ButtonClickListener::OnDisable() {
    // Null when OnEnable found no button or the button has since been destroyed; there is then
    // nothing to remove.
    if (engine::Button* button = _listened.Get()) button->OnClick.Remove(_subscription);
    _listened = nullptr;
    _subscription = {};
}

void ButtonClickListener::OnClick() {
    // A copy: a handler may destroy this listener while the key is being sent.
    const std::string key = _key;
    EventsManager::Instance().Send(key, {});
}
