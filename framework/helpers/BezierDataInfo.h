#pragma once
// The three control points of a quadratic curve in world space and its samples per whole
// curve: a plain value, taken from a BezierData at one moment.
#include "engine/math/Vector3.h"

struct BezierDataInfo {
    engine::Vector3 Point1;  // start
    engine::Vector3 Point2;  // control
    engine::Vector3 Point3;  // end
    int Amount = 0;
};
