#pragma once
// A skin reward with look data of type SI (a SkinInfo record), serialized with the asset.
// SkinInfo() hands the look data out as the base type; TypedSkinInfo() as SI.
#include "economy/skins/SkinRewardSO.h"
#include "engine/core/FieldCodec.h"

template <class T, class SI>
class SkinRewardSOBase : public SkinRewardSO<T> {
    ENGINE_CLASS_NAMED(SkinRewardSOBase, SkinRewardSO<T>, "SkinRewardSOBase")

public:
    static void DeclareFields(engine::FieldList<SkinRewardSOBase>& fields) { fields.Add("_skinInfo", &SkinRewardSOBase::_skinInfo); }

    const ::SkinInfo* SkinInfo() const override { return &_skinInfo; }
    const SI& TypedSkinInfo() const { return _skinInfo; }

private:
    SI _skinInfo;
};
