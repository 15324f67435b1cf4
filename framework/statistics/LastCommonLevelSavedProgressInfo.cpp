/*
 * Converts the time and progress of a started level to JSON and back, and defines its two special
 * values.
 */
#include "framework/statistics/LastCommonLevelSavedProgressInfo.h"

#include <nlohmann/json.hpp>

#include "framework/statistics/SavedRecordFields.h"

// A default-constructed record equals Start, not Empty.
const LastCommonLevelSavedProgressInfo LastCommonLevelSavedProgressInfo::Empty{-1, -1.0f};
const LastCommonLevelSavedProgressInfo LastCommonLevelSavedProgressInfo::Start{0, 0.0f};

nlohmann::json LastCommonLevelSavedProgressInfo::ToJson() const {
    return nlohmann::json{{"Time", Time}, {"Progress", SavedRecordFields::Number(Progress)}};
}

LastCommonLevelSavedProgressInfo LastCommonLevelSavedProgressInfo::FromJson(const nlohmann::json& value, std::string& problems) {
    LastCommonLevelSavedProgressInfo info;
    if (!value.is_object()) {
        // The record returned here equals Start, so a caller has to look at the note before using
        // it.
        problems = "not a record";
        return info;
    }
    SavedRecordFields::Read(value, "Time", info.Time, problems);
    SavedRecordFields::Read(value, "Progress", info.Progress, problems);
    return info;
}
