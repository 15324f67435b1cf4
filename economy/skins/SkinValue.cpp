/*
 * Builds a SkinValue either as a grant, an id with zero progress, or as a progress step without an
 * id.
 */
#include "economy/skins/SkinValue.h"

#include "framework/statistics/AnalyticsKeys.h"

SkinValue::SkinValue(std::string skinId)
    : SkinId(std::move(skinId)), Progress{SkinGetType::MainCurrency, 0}, UnlockType(AnalyticsKeys::Skins::UnlockSkinTypes::Default) {}

SkinValue::SkinValue(std::int32_t value, SkinGetType type, std::string unlockType)
    : Progress{type, value}, UnlockType(std::move(unlockType)) {}
