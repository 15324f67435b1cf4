#include "framework/helpers/BoundsContainer.h"

ENGINE_REGISTER(BoundsContainer);

void BoundsContainer::DeclareFields(engine::FieldList<BoundsContainer>& fields) {
    fields.Add("_axis", &BoundsContainer::_axis)
        .AddAccessor("_bounds", &BoundsContainer::GetBoxFields, &BoundsContainer::SetBoxFields);
}

void BoundsContainer::SetCenterOffset(engine::Vector3 offset) { _bounds.center += offset; }
