/*
 * Lists a limit's quantity and largest magnitude as named fields.
 */
#include "framework/helpers/ClampInfo.h"

#include "engine/core/FieldCodec.h"

void ClampInfo::DeclareFields(engine::FieldList<ClampInfo>& fields) {
    fields.Add("Type", &ClampInfo::Type).Add("MaxValue", &ClampInfo::MaxValue);
}
