#pragma once
// One way to obtain a skin with a number: on a skin asset the target (a price, a number of
// videos, a percent), in a family store the progress made on that way.
#include <cstdint>

#include "economy/skins/SkinGetType.h"

struct SkinProgressInfo {
    SkinGetType Type = SkinGetType::MainCurrency;
    std::int32_t Value = 0;

    template <class C>
    static void DeclareFields(engine::FieldList<C>& fields) {
        fields.Add("Type", &SkinProgressInfo::Type).Add("Value", &SkinProgressInfo::Value);
    }
    friend bool operator==(const SkinProgressInfo&, const SkinProgressInfo&) = default;
};
