#pragma once
// The fighter's skin family; its saved state and settings asset go by the prefix "char".
#include "economy/skins/SkinsResourcesHandler.h"

class CharacterSkinHandler : public SkinsResourcesHandler<CharacterSkinHandler> {
public:
    static constexpr const char* ClassName = "CharacterSkinHandler";

    std::string Prefix() const override { return "char"; }
};
