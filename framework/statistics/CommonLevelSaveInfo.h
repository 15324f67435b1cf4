#pragma once
// The progress record of one level, as kept in the per-level progress map. Progress runs from
// 0 to 1; Time is the play time in seconds of the recorded attempt.
#include <string>

#include <nlohmann/json_fwd.hpp>

struct CommonLevelSaveInfo {
    float Progress = 0;
    bool IsCompleted = false;
    float Time = 0;

    static const CommonLevelSaveInfo Empty;
    static const CommonLevelSaveInfo CompletedDefault;

    friend bool operator==(const CommonLevelSaveInfo&, const CommonLevelSaveInfo&) = default;

    nlohmann::json ToJson() const;
    // Fields that cannot be read keep their defaults and are described in `problems`; a
    // Progress outside 0..1 or a negative Time is brought into range and described too.
    // An unreadable Progress of a completed record reads as 1.
    static CommonLevelSaveInfo FromJson(const nlohmann::json& value, std::string& problems);
};
