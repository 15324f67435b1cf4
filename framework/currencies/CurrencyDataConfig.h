#pragma once
// The settings asset of one currency: the balance a new player starts with and the icon.
// Registered with GameManager; its name holds the currency's config key ("Main", "Premium",
// "Keys"), which tells the three assets of this one type apart.
#include "engine/content/Asset.h"
#include "engine/core/Object.h"
#include "engine/media/Sprite.h"

namespace Quenlow::ResourcesFramework {

class CurrencyDataConfig : public engine::Asset {
    ENGINE_CLASS_IN("Quenlow.ResourcesFramework", CurrencyDataConfig, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<CurrencyDataConfig>& fields);

    float DefaultValue() const { return defaultValue; }
    engine::Sprite* Sprite() const { return sprite.Get(); }

private:
    float defaultValue = 0;
    engine::Ref<engine::Sprite> sprite;
};

}  // namespace Quenlow::ResourcesFramework
