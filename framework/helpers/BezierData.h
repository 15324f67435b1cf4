#pragma once
// A quadratic curve through scene objects: start, control and end transforms (set in content)
// and the samples per whole curve. Info() reads the points' world positions now; a missing
// point reads as the origin, with an error line.
#include "engine/core/Transform.h"
#include "framework/helpers/BezierDataInfo.h"

struct BezierData {
    engine::Ref<engine::Transform> Point1;
    engine::Ref<engine::Transform> Point2;
    engine::Ref<engine::Transform> Point3;
    int Amount = 10;

    BezierDataInfo Info() const;

    static void DeclareFields(engine::FieldList<BezierData>& fields);
};
