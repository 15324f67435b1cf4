#pragma once
// Stand-in for a camera preset: only its key. Offsets, angles, speeds and switch curves come
// with the full camera controller.
#include <string>

#include "engine/core/ClassInfo.h"

struct CameraInfo {
    std::string Type;

    static void DeclareFields(engine::FieldList<CameraInfo>& fields) { fields.Add("Type", &CameraInfo::Type); }
};
