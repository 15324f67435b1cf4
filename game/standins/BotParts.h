#pragma once
// Stand-ins for the bot's movement, state transitions, targeting and patrol: each only counts
// and orders its Initialize and Dispose calls (Order() is a runtime-wide counter).
#include "engine/core/Component.h"
#include "framework/singletons/Lifecycle.h"

class BotPartStandIn : public engine::Behaviour, public IFullInititable {
    ENGINE_CLASS(BotPartStandIn, engine::Behaviour)

public:
    void Initialize() override { InitializedAt = ++Order(); }
    void Dispose() override { DisposedAt = ++Order(); }
    static int& Order();

    int InitializedAt = 0;
    int DisposedAt = 0;
};

class CharacterMovementController : public BotPartStandIn {
    ENGINE_CLASS(CharacterMovementController, BotPartStandIn)
};
class BotStateTransitionController : public BotPartStandIn {
    ENGINE_CLASS(BotStateTransitionController, BotPartStandIn)
};
class CharacterTargetingController : public BotPartStandIn {
    ENGINE_CLASS(CharacterTargetingController, BotPartStandIn)
};
class PatrolController : public BotPartStandIn {
    ENGINE_CLASS(PatrolController, BotPartStandIn)
};
