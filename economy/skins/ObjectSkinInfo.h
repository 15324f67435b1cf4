#pragma once
// Look data that spawns object templates at body slots.
// A plain serializable record; elements are applied in list order.
#include <vector>

#include "economy/skins/ObjectSkinElement.h"
#include "economy/skins/SkinInfo.h"

class ObjectSkinInfo : public SkinInfo {
public:
    std::vector<ObjectSkinElement> SkinElements;

    template <class C>
    static void DeclareFields(engine::FieldList<C>& fields) {
        fields.Add("SkinElements", &ObjectSkinInfo::SkinElements);
    }
};
