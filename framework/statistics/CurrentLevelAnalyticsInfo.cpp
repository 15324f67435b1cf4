/*
 * Converts the analytics description of a level to JSON and back, one key per field. ToJson and
 * FromJson must use the same keys: a key changed on one side only would read as missing, which
 * leaves the default without any note.
 */
#include "framework/statistics/CurrentLevelAnalyticsInfo.h"

#include <nlohmann/json.hpp>

#include "framework/statistics/SavedRecordFields.h"

using SavedRecordFields::Text;

nlohmann::json CurrentLevelAnalyticsInfo::ToJson() const {
    // Absent texts are written as null and not left out, so the saved object has the same twelve
    // keys for every record.
    return nlohmann::json{{"LevelNumber", LevelNumber},
                          {"LevelName", Text(LevelName)},
                          {"LevelCount", LevelCount},
                          {"LevelDiff", Text(LevelDiff)},
                          {"LevelLoop", LevelLoop},
                          {"LevelRandom", LevelRandom},
                          {"LevelType", Text(LevelType)},
                          {"LevelGameMode", Text(LevelGameMode)},
                          {"Progress", SavedRecordFields::Number(Progress)},
                          {"IsWin", IsWin},
                          {"PlayTime", PlayTime},
                          {"Result", Text(Result)}};
}

CurrentLevelAnalyticsInfo CurrentLevelAnalyticsInfo::FromJson(const nlohmann::json& value, std::string& problems) {
    CurrentLevelAnalyticsInfo info;
    // The caller gets the default record here, and the note is the only sign that nothing was
    // read.
    if (!value.is_object()) {
        problems = "not a record";
        return info;
    }
    using SavedRecordFields::Read;
    // Each call appends its own note, so one bad field does not stop the later ones from being
    // read.
    Read(value, "LevelNumber", info.LevelNumber, problems);
    Read(value, "LevelName", info.LevelName, problems);
    Read(value, "LevelCount", info.LevelCount, problems);
    Read(value, "LevelDiff", info.LevelDiff, problems);
    Read(value, "LevelLoop", info.LevelLoop, problems);
    Read(value, "LevelRandom", info.LevelRandom, problems);
    Read(value, "LevelType", info.LevelType, problems);
    Read(value, "LevelGameMode", info.LevelGameMode, problems);
    // Only checked for being a finite number; no range is applied to it here.
    Read(value, "Progress", info.Progress, problems);
    Read(value, "IsWin", info.IsWin, problems);
    Read(value, "PlayTime", info.PlayTime, problems);
    Read(value, "Result", info.Result, problems);
    return info;
}
