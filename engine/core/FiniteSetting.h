#pragma once
// The check behind setters that must never store a non-finite number (camera, render
// settings, bodies and joints): a value that is not a finite number is refused with one error
// line naming its owner and what it is, and the caller keeps the old value, so no renderer or
// solver ever sees it. Composite values are refused whole; the line names the first bad part.
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

bool IsFiniteSetting(std::string_view owner, std::string_view what, float value);
bool IsFiniteSetting(std::string_view owner, std::string_view what, Vector3 value);
bool IsFiniteSetting(std::string_view owner, std::string_view what, Quaternion value);
bool IsFiniteSetting(std::string_view owner, std::string_view what, Color color);

}  // namespace engine
