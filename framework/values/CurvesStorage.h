#pragma once
// Settings asset with shared animation curves, loaded once from the resource path
// "CurvesStorage".
#include "engine/math/AnimationCurve.h"
#include "framework/singletons/ScriptableSingleton.h"

class CurvesStorage : public ScriptableSingleton<CurvesStorage> {
    ENGINE_CLASS(CurvesStorage, ScriptableSingleton<CurvesStorage>)

public:
    engine::AnimationCurve PingPong;

    static void DeclareFields(engine::FieldList<CurvesStorage>& fields);
};
