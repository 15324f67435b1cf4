/*
 * Registers the curve asset's class and binds its curve to a key.
 */
#include "framework/values/CurvesStorage.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(CurvesStorage);

void CurvesStorage::DeclareFields(engine::FieldList<CurvesStorage>& fields) {
    fields.Add("PingPong", &CurvesStorage::PingPong);
}
