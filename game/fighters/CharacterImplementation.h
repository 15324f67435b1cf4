#pragma once
// Who steers a fighter (the player or a bot). The fighter sets Character before Initialize;
// every operation is empty here.
#include "engine/core/Component.h"
#include "framework/singletons/Lifecycle.h"

class Character;

class CharacterImplementation : public engine::Behaviour, public IFullInititable {
    ENGINE_CLASS(CharacterImplementation, engine::Behaviour)

public:
    engine::Ref<::Character> Character;

    void Initialize() override {}
    void Dispose() override {}
    virtual void StartLevel() {}
    virtual void OnKilled() {}
};
