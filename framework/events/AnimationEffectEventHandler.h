#pragma once
// Spawns effects on animation events: the first entry of `_eventInfos` whose Key equals the
// event key has its Effect spawned through the pooled effects. A matching entry without an
// effect is reported.
#include <string>
#include <vector>

#include "framework/events/AnimationEventHandler.h"
#include "framework/pools/EffectSpawner.h"

class AnimationEffectEventHandler : public AnimationEventHandler {
    ENGINE_CLASS(AnimationEffectEventHandler, AnimationEventHandler)

public:
    struct EventInfo {
        std::string Key;
        engine::Ref<EffectSpawner> Effect;
        static void DeclareFields(engine::FieldList<EventInfo>& fields);
    };

    static void DeclareFields(engine::FieldList<AnimationEffectEventHandler>& fields);

protected:
    void EventHandled(const std::string& eventKey) override;

private:
    std::vector<EventInfo> _eventInfos;
};
