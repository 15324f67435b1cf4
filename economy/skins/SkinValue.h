#pragma once
// A grant or a progress step for a skin family: a Progress.Value of 0 asks for ownership of the
// skin, any other value adds that much progress of Progress.Type. UnlockType is what the
// "skin_unlock" report names as the way the skin was obtained.
#include <string>

#include "economy/skins/SkinProgressInfo.h"

struct SkinValue {
    SkinValue() = default;
    // A grant of the skin, obtained as a default skin.
    explicit SkinValue(std::string skinId);
    // A step with no id yet (the skin asset that receives it fills its own id in).
    SkinValue(std::int32_t value, SkinGetType type, std::string unlockType);

    template <class C>
    static void DeclareFields(engine::FieldList<C>& fields) {
        fields.Add("SkinId", &SkinValue::SkinId).Add("Progress", &SkinValue::Progress).Add("UnlockType", &SkinValue::UnlockType);
    }

    std::string SkinId;
    SkinProgressInfo Progress;
    std::string UnlockType;
};
