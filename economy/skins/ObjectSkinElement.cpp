/*
 * Binds field names to the members of the object look record.
 */
#include "economy/skins/ObjectSkinElement.h"

#include "engine/core/FieldCodec.h"

void ObjectSkinElement::DeclareFields(engine::FieldList<ObjectSkinElement>& fields) {
    fields.Add("Type", &ObjectSkinElement::Type).Add("SkinPrefab", &ObjectSkinElement::SkinPrefab);
}
