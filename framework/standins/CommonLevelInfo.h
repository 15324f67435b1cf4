#pragma once
// Stand-in for one level's entry in the locations settings: its number and name (the key of
// its progress record) and its type. The template link and loading come with the level road.
#include <string>

#include "engine/core/ClassInfo.h"

struct CommonLevelInfo {
    int Number = 0;
    std::string Name;
    std::string Type;

    static void DeclareFields(engine::FieldList<CommonLevelInfo>& fields) {
        fields.Add("Number", &CommonLevelInfo::Number).Add("Name", &CommonLevelInfo::Name).Add("Type", &CommonLevelInfo::Type);
    }
};
