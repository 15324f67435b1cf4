#include "framework/helpers/MonoBehaviourUtils.h"

#include "engine/text/StringHelpers.h"

std::string MonoBehaviourUtils::OriginalName(const engine::Object& target) { return OriginalName(target.GetName()); }

std::string MonoBehaviourUtils::OriginalName(std::string_view name) {
    return engine::Trim(engine::ReplaceAll(name, "(Clone)", ""));
}
