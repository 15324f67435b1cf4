#pragma once
// What a level build does (a 32-bit flag set). The look flags act only while a new level is
// created.
#include <cstdint>

enum class CommonLevelCreateConfig : std::int32_t {
    None = 0,
    DestroyOldLevel = 1,
    CreateNewLevel = 2,
    ApplyLocationSkybox = 4,
    ApplyLocationEnvironmentColor = 8,
    ApplyLocationFog = 16,
    InitializeLevel = 32,
    All = -1,
};

constexpr CommonLevelCreateConfig operator|(CommonLevelCreateConfig a, CommonLevelCreateConfig b) {
    return static_cast<CommonLevelCreateConfig>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr CommonLevelCreateConfig operator&(CommonLevelCreateConfig a, CommonLevelCreateConfig b) {
    return static_cast<CommonLevelCreateConfig>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr CommonLevelCreateConfig operator~(CommonLevelCreateConfig a) {
    return static_cast<CommonLevelCreateConfig>(~static_cast<std::int32_t>(a));
}
constexpr bool HasFlag(CommonLevelCreateConfig config, CommonLevelCreateConfig flag) {
    return (config & flag) == flag;
}
