#pragma once
// Passes each animation event key to the handlers of `_handlers`, in array order, through their
// OnEvent, so each one's own lock applies. Empty or destroyed entries are skipped. Handlers
// that lead back to this group would pass the key round for ever: the second arrival is
// reported and goes no further.
#include <string>
#include <vector>

#include "framework/events/AnimationEventHandler.h"

class AnimationGroupEventHandler : public AnimationEventHandler {
    ENGINE_CLASS(AnimationGroupEventHandler, AnimationEventHandler)

public:
    static void DeclareFields(engine::FieldList<AnimationGroupEventHandler>& fields);

protected:
    void EventHandled(const std::string& eventKey) override;

private:
    std::vector<engine::Ref<AnimationEventHandler>> _handlers;
    bool _isPassing = false;
};
