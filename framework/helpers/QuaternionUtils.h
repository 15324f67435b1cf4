#pragma once
// Raw component replacement on quaternion copies. The result is not normalised: callers that
// build a rotation this way normalise it themselves (a transform does when it is given one).
#include "engine/math/Quaternion.h"

class QuaternionUtils {
public:
    static engine::Quaternion SetX(engine::Quaternion source, float value);
    static engine::Quaternion SetY(engine::Quaternion source, float value);
    static engine::Quaternion SetZ(engine::Quaternion source, float value);
    static engine::Quaternion SetW(engine::Quaternion source, float value);
};
