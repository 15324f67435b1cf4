#pragma once
// The weapon's skin family; its saved state and settings asset go by the prefix "weapon".
// It becomes a factory family (offering its skins on the menu's rewards panel) with the panel.
#include "economy/skins/SkinsResourcesHandler.h"

class WeaponSkinHandler : public SkinsResourcesHandler<WeaponSkinHandler> {
public:
    static constexpr const char* ClassName = "WeaponSkinHandler";

    std::string Prefix() const override { return "weapon"; }
};
