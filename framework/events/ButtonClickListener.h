#pragma once
// Sends `_key` on the event bus, with no parameters, for each click of `_button` while this
// component is enabled (it listens from OnEnable to OnDisable). A listener without a button
// reports it each time it is enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class ButtonClickListener : public engine::Behaviour {
    ENGINE_CLASS(ButtonClickListener, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<ButtonClickListener>& fields);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();

    std::string _key;
    engine::Ref<engine::Button> _button;
    // The button listened to now: the field may have been changed since.
    engine::Ref<engine::Button> _listened;
    engine::EventToken _subscription;
};
