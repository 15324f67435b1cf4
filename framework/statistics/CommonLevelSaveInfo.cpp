/*
 * Turns a level record into JSON and back, repairing values on the way in. FromJson reads each
 * field through SavedRecordFields and then applies the range rules, so the record it returns is
 * usable even when problems were noted.
 */
#include "framework/statistics/CommonLevelSaveInfo.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "framework/statistics/SavedRecordFields.h"

const CommonLevelSaveInfo CommonLevelSaveInfo::Empty{0, false, 0};
const CommonLevelSaveInfo CommonLevelSaveInfo::CompletedDefault{1.0f, true, 0};

nlohmann::json CommonLevelSaveInfo::ToJson() const {
    return nlohmann::json{{"Progress", SavedRecordFields::Number(Progress)},
                          {"IsCompleted", IsCompleted},
                          {"Time", SavedRecordFields::Number(Time)}};
}

CommonLevelSaveInfo CommonLevelSaveInfo::FromJson(const nlohmann::json& value, std::string& problems) {
    CommonLevelSaveInfo info;
    if (!value.is_object()) {
        problems = "not a record";
        return info;
    }
    // Kept apart because the repair of Progress depends on IsCompleted and needs to know whether
    // Progress itself failed.
    std::string progressProblem;
    SavedRecordFields::Read(value, "IsCompleted", info.IsCompleted, problems);
    SavedRecordFields::Read(value, "Progress", info.Progress, progressProblem);
    SavedRecordFields::Read(value, "Time", info.Time, problems);
    if (!progressProblem.empty()) {
        // With IsCompleted true and Progress "abc", the record gets Progress 1 and the note
        // "'Progress' is not a number".
        info.Progress = info.IsCompleted ? 1.0f : 0.0f;
        problems += (problems.empty() ? "" : ", ") + progressProblem;
    } else if (info.Progress < 0 || info.Progress > 1) {
        // A saved 1.5 becomes 1 and -0.2 becomes 0.
        info.Progress = std::clamp(info.Progress, 0.0f, 1.0f);
        problems += (problems.empty() ? "" : ", ") + std::string("'Progress' is outside 0..1");
    }
    if (info.Time < 0) {
        info.Time = 0;
        problems += (problems.empty() ? "" : ", ") + std::string("'Time' is negative");
    }
    return info;
}
