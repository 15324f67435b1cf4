/*
 * Holds only constants, grouped in nested classes by topic: levels, the rating prompt, ads, skins
 * and ad revenue. Inside most topics, event names stand directly in the class, while parameter
 * keys and their fixed values have nested classes of their own. There is no logic and no changing
 * state. The same constant name can carry different texts in different groups, so the full
 * qualified name matters when one is used.
 */
#pragma once
// The analytics vocabulary: event names, parameter keys and values, exactly as the analytics
// back ends receive them. Each sender decides which of them it sends.
#include <string>

class AnalyticsKeys {
public:
    // As inline variables these strings are one object for the whole program, though the header is
    // included in many places. An ordinary static object defined below the include is initialised
    // after them and can use them in its own initialiser.
    inline static const std::string Default = "default";

    class Levels {
    public:
        inline static const std::string LevelStart = "level_start";
        inline static const std::string LevelFinish = "level_finish";

        // Keys, not values. Several constant names are shorter than the text they hold: Level is
        // sent as "level_name" and Diff as "level_diff", so search for the text when matching a
        // report to the code.
        class Parameters {
        public:
            inline static const std::string Level = "level_name";
            inline static const std::string Number = "level_number";
            inline static const std::string Count = "level_count";
            inline static const std::string Loop = "level_loop";
            inline static const std::string Type = "level_type";
            inline static const std::string Diff = "level_diff";
            inline static const std::string Random = "level_random";
            // Inside Parameters this string hides the class Levels::GameMode, which holds a value
            // and not the key.
            inline static const std::string GameMode = "game_mode";
            inline static const std::string Result = "result";
            inline static const std::string Time = "time";
            inline static const std::string Progress = "progress";
            inline static const std::string Score = "score";
        };

        class Values {
        public:
            inline static const std::string Win = "win";
            inline static const std::string Lose = "lose";
            inline static const std::string Leave = "leave";
            // The constant name and the text differ here: Reload is sent as "restart".
            inline static const std::string Reload = "restart";
        };

        class GameMode {
        public:
            inline static const std::string Classic = "classic";
        };

        class LevelDifficulties {
        public:
            inline static const std::string Easy = "easy";
            inline static const std::string Normal = "normal";
            inline static const std::string Hard = "hard";
        };
    };

    class RateUs {
    public:
        inline static const std::string RateUsEvent = "rate_us";

        class Parameters {
        public:
            // Both keys differ from their constant names: "show_reason" and "rate_result". The
            // Result keys of Levels and Ads are plain "result", so the three constants are not
            // interchangeable.
            inline static const std::string Reason = "show_reason";
            inline static const std::string Result = "rate_result";
        };

        class Values {
        public:
            // A number among texts: code using this constant has to pass an int, while the other
            // two values in this class are strings.
            static constexpr int CloseMark = 0;
            inline static const std::string IdleShow = "idle_show";
            inline static const std::string IdleShowRepeat = "idle_show_repeat";
        };
    };

    class Ads {
    public:
        inline static const std::string VideoAdsAvailable = "video_ads_available";
        inline static const std::string VideoAdsStarted = "video_ads_started";
        inline static const std::string VideoAdsWatch = "video_ads_watch";

        class Parameters {
        public:
            // Within this class the plain name AdType means this string; the enum of the same name
            // has to be written ::AdType there.
            inline static const std::string AdType = "ad_type";
            inline static const std::string Placement = "placement";
            inline static const std::string Result = "result";
            inline static const std::string Connection = "connection";
        };

        // Separate from AdShowedResult, and the two sets share no text, so a value by itself tells
        // which of them it came from.
        class AdTryShowResult {
        public:
            inline static const std::string Success = "success";
            inline static const std::string NotAvailable = "not_available";
        };

        class AdShowedResult {
        public:
            inline static const std::string Watched = "watched";
            inline static const std::string Canceled = "canceled";
            inline static const std::string Clicked = "clicked";
            inline static const std::string Start = "start";
        };
    };

    class Skins {
    public:
        // This group has no nested Parameters class: the event name and the keys stand side by
        // side, and only the values of the unlock type are nested.
        inline static const std::string SkinUnlock = "skin_unlock";
        inline static const std::string SkinType = "skin_type";
        inline static const std::string SkinName = "skin_name";
        inline static const std::string SkinRarity = "skin_rarity";
        inline static const std::string UnlockType = "unlock_type";

        class UnlockSkinTypes {
        public:
            // The same text as AnalyticsKeys::Default, but a separate constant: changing one
            // leaves the other as it is.
            inline static const std::string Default = "default";
            inline static const std::string RandomAds = "random_ads";
            inline static const std::string SpecificAds = "specific_ads";
            inline static const std::string RandomCurrency = "random_currency";
            inline static const std::string SpecificCurrency = "specific_currency";
            inline static const std::string PercentProgress = "percent_progress";
            inline static const std::string ChestRoom = "chest_room";
        };
    };

    class AdRevenue {
    public:
        // The event text is "purchase", which does not mention ads.
        inline static const std::string EventName = "purchase";

        class Parameters {
        public:
            // Some keys of this group are in camel case, unlike the underscore style of the other
            // groups. Keys are compared as exact text by whoever reads them, so bringing them into
            // line would change what is sent.
            inline static const std::string AdUnitIdentifier = "adUnitIdentifier";
            inline static const std::string Currency = "currency";
            inline static const std::string NetworkName = "networkName";
            inline static const std::string Value = "value";
            inline static const std::string Location = "location";
            inline static const std::string Placement = "placement";
        };
    };
};
