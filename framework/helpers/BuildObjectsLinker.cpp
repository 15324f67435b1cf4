/*
 * Registers the asset class and lists its references under the field _linked.
 */
#include "framework/helpers/BuildObjectsLinker.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(BuildObjectsLinker);

void BuildObjectsLinker::DeclareFields(engine::FieldList<BuildObjectsLinker>& fields) {
    fields.Add("_linked", &BuildObjectsLinker::_linked);
}
