#pragma once
// Look data of a skin: what the skin applicators put on a model. Plain serializable records;
// this empty base is what a skin hands out when the caller does not know the kind.
#include "engine/core/ClassInfo.h"

class SkinInfo {
public:
    SkinInfo() = default;
    SkinInfo(const SkinInfo&) = default;
    SkinInfo& operator=(const SkinInfo&) = default;
    virtual ~SkinInfo() = default;

    template <class C>
    static void DeclareFields(engine::FieldList<C>&) {}
};
