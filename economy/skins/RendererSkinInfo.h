#pragma once
// Look data that dresses body slots with meshes and materials.
// A plain serializable record; elements are applied in list order.
#include <vector>

#include "economy/skins/RendererSkinElement.h"
#include "economy/skins/SkinInfo.h"

class RendererSkinInfo : public SkinInfo {
public:
    std::vector<RendererSkinElement> SkinElements;

    template <class C>
    static void DeclareFields(engine::FieldList<C>& fields) {
        fields.Add("SkinElements", &RendererSkinInfo::SkinElements);
    }
};
