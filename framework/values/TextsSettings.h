#pragma once
// Settings asset with the default display texts; the formats take their number as {0}
// (engine::Format, so a bad format from content shows as written instead of failing).
#include "engine/content/Asset.h"
#include <string>

#include "engine/core/ClassInfo.h"

class TextsSettings : public engine::Asset {
    ENGINE_CLASS(TextsSettings, engine::Asset)

public:
    std::string PlayerDefaultName = "Player";
    std::string LevelFormat = "Level {0}";
    std::string BonusLevel = "Bonus level";
    std::string BonusLevelFormat = "Bonus level {0}";
    std::string DayFormat = "Day {0}";
    std::string CurrencyReward = "Reward {0}";
    std::string CurrencyAdditionalReward = "+{0}";
    std::string ChestText = "Chest";
    std::string UnlockRandomFormat = "Unlock random for {0}";
    std::string GetMoneyForAd = "Get money\n{0}";
    std::string ChestRoomInfo = "Get in chest room";
    std::string Unlocked = "Unlocked";
    std::string Use = "Use";
    std::string Used = "Used";
    std::string Play = "Play";

    static void DeclareFields(engine::FieldList<TextsSettings>& fields);
};
