/*
 * Registers the settings class and lists its texts by name; the default wording stays in the
 * member initializers.
 */
#include "framework/values/TextsSettings.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(TextsSettings);

// A text added to the class needs its own entry here to be in the field list. The quoted names are
// separate from the C++ identifiers, so renaming a member leaves its declared name unchanged.
void TextsSettings::DeclareFields(engine::FieldList<TextsSettings>& fields) {
    fields.Add("PlayerDefaultName", &TextsSettings::PlayerDefaultName)
        .Add("LevelFormat", &TextsSettings::LevelFormat)
        .Add("BonusLevel", &TextsSettings::BonusLevel)
        .Add("BonusLevelFormat", &TextsSettings::BonusLevelFormat)
        .Add("DayFormat", &TextsSettings::DayFormat)
        .Add("CurrencyReward", &TextsSettings::CurrencyReward)
        .Add("CurrencyAdditionalReward", &TextsSettings::CurrencyAdditionalReward)
        .Add("ChestText", &TextsSettings::ChestText)
        .Add("UnlockRandomFormat", &TextsSettings::UnlockRandomFormat)
        .Add("GetMoneyForAd", &TextsSettings::GetMoneyForAd)
        .Add("ChestRoomInfo", &TextsSettings::ChestRoomInfo)
        .Add("Unlocked", &TextsSettings::Unlocked)
        .Add("Use", &TextsSettings::Use)
        .Add("Used", &TextsSettings::Used)
        .Add("Play", &TextsSettings::Play);
}
