/*
 * The float overload does the testing and logging; the others feed it their parts in turn and
 * return its verdict.
 */
#include "engine/core/FiniteSetting.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/text/NumberText.h"

namespace engine {

bool IsFiniteSetting(std::string_view owner, std::string_view what, float value) {
    // NaN and both infinities fall through to the log; a finite value returns before the message
    // is built.
    if (std::isfinite(value)) return true;
    LogError(std::string(owner) + ": " + std::string(what) + " " + ToInvariantString(value) + " is not a finite number; kept");
    return false;
}

bool IsFiniteSetting(std::string_view owner, std::string_view what, Vector3 value) {
    const std::string name(what);
    // Each joined name is a temporary that lives until the full expression ends, so the view
    // passed down stays valid.
    return IsFiniteSetting(owner, name + " x", value.x) && IsFiniteSetting(owner, name + " y", value.y) &&
           IsFiniteSetting(owner, name + " z", value.z);
}

bool IsFiniteSetting(std::string_view owner, std::string_view what, Quaternion value) {
    const std::string name(what);
    // Length is not tested: 0, 0, 0, 0 passes.
    return IsFiniteSetting(owner, name + " x", value.x) && IsFiniteSetting(owner, name + " y", value.y) &&
           IsFiniteSetting(owner, name + " z", value.z) && IsFiniteSetting(owner, name + " w", value.w);
}

bool IsFiniteSetting(std::string_view owner, std::string_view what, Color color) {
    const std::string name(what);
    // With green NaN and alpha infinite, && stops at green, so alpha is never logged.
    return IsFiniteSetting(owner, name + " red", color.r) && IsFiniteSetting(owner, name + " green", color.g) &&
           IsFiniteSetting(owner, name + " blue", color.b) && IsFiniteSetting(owner, name + " alpha", color.a);
}

}  // namespace engine
