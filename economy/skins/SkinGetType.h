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
    static bool Read(const Json& json, SkinGetType& out, ReadContext& context) {
        if (!json.is_number_integer() || !IsSkinGetType(json.get<std::int64_t>()))
            return context.Error("expected a way to obtain a skin (a whole number from 0 to 7)"), false;
        out = static_cast<SkinGetType>(json.get<std::int64_t>());
        return true;
    }
    static Json Write(SkinGetType value, WriteContext&) { return static_cast<std::int32_t>(value); }
};
