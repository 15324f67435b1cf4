/*
 * Lists the axis mask and the box as fields; repeated SetCenterOffset calls add up, since each
 * shifts the current centre.
 */
#include "framework/helpers/BoundsContainer.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(BoundsContainer);

void BoundsContainer::DeclareFields(engine::FieldList<BoundsContainer>& fields) {
    fields.Add("_axis", &BoundsContainer::_axis)
        .Add("_bounds", &BoundsContainer::_bounds);
}

void BoundsContainer::SetCenterOffset(engine::Vector3 offset) { _bounds.center += offset; }
