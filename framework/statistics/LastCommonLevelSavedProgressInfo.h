#pragma once
// The level that was started and not yet finished: the whole seconds played and the progress
// reached when the application last went to the background. Empty ({-1, -1}) means none.
#include <string>

#include <nlohmann/json_fwd.hpp>

struct LastCommonLevelSavedProgressInfo {
    int Time = 0;
    float Progress = 0;

    static const LastCommonLevelSavedProgressInfo Empty;
    static const LastCommonLevelSavedProgressInfo Start;

    friend bool operator==(const LastCommonLevelSavedProgressInfo&, const LastCommonLevelSavedProgressInfo&) = default;

    nlohmann::json ToJson() const;
    // Fields that cannot be read keep their defaults and are described in `problems`.
    static LastCommonLevelSavedProgressInfo FromJson(const nlohmann::json& value, std::string& problems);
};
