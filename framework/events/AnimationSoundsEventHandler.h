#pragma once
// Plays sounds on animation events: the first entry of `_eventInfos` whose Key equals the event
// key has its Sound played on the sound-effects channel (which ignores a missing sound).
#include <string>
#include <vector>

#include "framework/events/AnimationEventHandler.h"
#include "framework/audio/AudioSystemUnit.h"

class AnimationSoundsEventHandler : public AnimationEventHandler {
    ENGINE_CLASS(AnimationSoundsEventHandler, AnimationEventHandler)

public:
    struct EventInfo {
        std::string Key;
        engine::Ref<AudioSystemUnit> Sound;
        static void DeclareFields(engine::FieldList<EventInfo>& fields);
    };

    static void DeclareFields(engine::FieldList<AnimationSoundsEventHandler>& fields);

protected:
    void EventHandled(const std::string& eventKey) override;

private:
    std::vector<EventInfo> _eventInfos;
};
