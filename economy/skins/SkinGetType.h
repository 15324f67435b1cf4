#pragma once
// The ways to obtain a skin. Stored as these numbers in content and in the save file; a value
// outside them is a content error (one line, the field keeps its default).
#include <cstdint>

#include "engine/core/ClassInfo.h"

enum class SkinGetType : std::int32_t {
    MainCurrency = 0,
    PremiumCurrency = 1,
    ChestRoom = 2,
    Days = 3,
    Level = 4,
    Ads = 5,
    PercentProgress = 6,
    None = 7,
};

inline bool IsSkinGetType(std::int64_t value) {
    return value >= static_cast<std::int64_t>(SkinGetType::MainCurrency) && value <= static_cast<std::int64_t>(SkinGetType::None);
}

template <>
struct engine::JsonCodec<SkinGetType> {
    static bool Read(const Json& json, SkinGetType& out, ReadContext& context);
    static Json Write(SkinGetType value, WriteContext& context);
};
