#pragma once
// The check behind the setters of render values (camera, render settings): a value that is not
// a finite number is refused with one error line naming its owner and what it is, and the
// caller keeps the old value, so a renderer never sees it.
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

bool IsFiniteSetting(std::string_view owner, std::string_view what, float value);
// Every channel; the line names the first bad one.
bool IsFiniteSetting(std::string_view owner, std::string_view what, Color color);

}  // namespace engine
