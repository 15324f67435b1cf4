#pragma once
// Sends `_downKey` on the event bus when a pointer goes down on this interface element and
// `_upKey` when it is released, both with no parameters.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventHandlers.h"

class ButtonPointerListener : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    ENGINE_CLASS(ButtonPointerListener, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<ButtonPointerListener>& fields);

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

private:
    std::string _downKey;
    std::string _upKey;
};
