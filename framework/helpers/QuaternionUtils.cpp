/*
 * Each setter builds a new quaternion from three old components and one new; the argument arrives
 * by value, so the caller's own stays unchanged.
 */
#include "framework/helpers/QuaternionUtils.h"

using engine::Quaternion;

Quaternion QuaternionUtils::SetX(Quaternion source, float value) { return {value, source.y, source.z, source.w}; }
Quaternion QuaternionUtils::SetY(Quaternion source, float value) { return {source.x, value, source.z, source.w}; }
Quaternion QuaternionUtils::SetZ(Quaternion source, float value) { return {source.x, source.y, value, source.w}; }
Quaternion QuaternionUtils::SetW(Quaternion source, float value) { return {source.x, source.y, source.z, value}; }
