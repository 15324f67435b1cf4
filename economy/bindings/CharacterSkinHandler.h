#pragma once
// The fighter's skin family; its saved state and settings asset go by the prefix "char".
// A process-lifetime singleton made on first use (the level flow, the shop, the fighter's look).
#include "economy/skins/SkinsResourcesHandler.h"

class CharacterSkinHandler : public SkinsResourcesHandler<CharacterSkinHandler> {
public:
    static constexpr const char* ClassName = "CharacterSkinHandler";

    std::string Prefix() const override { return "char"; }
};
