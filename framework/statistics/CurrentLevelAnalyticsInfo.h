#pragma once
// The analytics description of one level, filled by the levels manager when it builds a
// level and sent with the level and ad events. Texts may be absent, which senders tell apart
// from empty ones; the default record has every number 0, every flag false and no texts.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

struct CurrentLevelAnalyticsInfo {
    int LevelNumber = 0;
    std::optional<std::string> LevelName;
    int LevelCount = 0;
    std::optional<std::string> LevelDiff;
    int LevelLoop = 0;
    bool LevelRandom = false;
    std::optional<std::string> LevelType;
    std::optional<std::string> LevelGameMode;
    float Progress = 0;
    bool IsWin = false;
    int PlayTime = 0;
    std::optional<std::string> Result;

    friend bool operator==(const CurrentLevelAnalyticsInfo&, const CurrentLevelAnalyticsInfo&) = default;

    nlohmann::json ToJson() const;
    // Fields that cannot be read keep their defaults and are described in `problems`.
    static CurrentLevelAnalyticsInfo FromJson(const nlohmann::json& value, std::string& problems);
};
