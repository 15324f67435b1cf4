#include "framework/events/ButtonPointerListener.h"

#include "engine/core/FieldCodec.h"
#include "framework/events/EventsManager.h"

ENGINE_REGISTER(ButtonPointerListener);

void ButtonPointerListener::DeclareFields(engine::FieldList<ButtonPointerListener>& fields) {
    fields.Add("_downKey", &ButtonPointerListener::_downKey).Add("_upKey", &ButtonPointerListener::_upKey);
}

// Keys are copied: a handler may destroy this listener while its key is being sent.
void ButtonPointerListener::OnPointerDown(const engine::PointerEventData&) {
    const std::string key = _downKey;
    EventsManager::Instance().Send(key, {});
}

void ButtonPointerListener::OnPointerUp(const engine::PointerEventData&) {
    const std::string key = _upKey;
    EventsManager::Instance().Send(key, {});
}
