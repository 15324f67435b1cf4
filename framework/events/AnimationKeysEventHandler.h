#pragma once
// Forwards animation events to the event bus: the first entry of `_infos` whose Key equals the
// event key has its EventKey sent, with no parameters.
#include <string>
#include <vector>

#include "framework/events/AnimationEventHandler.h"

class AnimationKeysEventHandler : public AnimationEventHandler {
    ENGINE_CLASS(AnimationKeysEventHandler, AnimationEventHandler)

public:
    struct Info {
        std::string Key;
        std::string EventKey;
        static void DeclareFields(engine::FieldList<Info>& fields);
    };

    static void DeclareFields(engine::FieldList<AnimationKeysEventHandler>& fields);

protected:
    void EventHandled(const std::string& eventKey) override;

private:
    std::vector<Info> _infos;
};
