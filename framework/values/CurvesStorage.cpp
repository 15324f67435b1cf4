#include "framework/values/CurvesStorage.h"

ENGINE_REGISTER(CurvesStorage);

void CurvesStorage::DeclareFields(engine::FieldList<CurvesStorage>& fields) {
    fields.Add("PingPong", &CurvesStorage::PingPong);
}
