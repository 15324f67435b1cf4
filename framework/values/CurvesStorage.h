#pragma once
// Settings asset with shared animation curves.
// TODO(#2): reach it through ScriptableSingleton<CurvesStorage> once that holder exists.
#include "engine/core/ClassInfo.h"
#include "engine/math/MathJson.h"

class CurvesStorage : public engine::Object {
    ENGINE_CLASS(CurvesStorage, engine::Object)

public:
    engine::AnimationCurve PingPong;

    static void DeclareFields(engine::FieldList<CurvesStorage>& fields);
};
