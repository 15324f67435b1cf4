/*
 * Exposes the primitive shape as a field whose setter refuses values outside the enumeration.
 */
#include "engine/render/MeshFilter.h"

#include "engine/log/Log.h"
#include "engine/core/FieldCodec.h"

namespace engine {

ENGINE_REGISTER(MeshFilter);

void MeshFilter::DeclareFields(FieldList<MeshFilter>& fields) {
    fields.AddAccessor("primitive", &MeshFilter::Primitive, &MeshFilter::SetPrimitive);
}

void MeshFilter::SetPrimitive(PrimitiveMesh primitive) {
    // An enum can carry any cast integer, hence the range test. It relies on Box being the first
    // enumerator and Plane the last.
    if (primitive < PrimitiveMesh::Box || primitive > PrimitiveMesh::Plane) {
        LogError("MeshFilter: primitive shape " + std::to_string(static_cast<int>(primitive)) + " does not exist; it stays " +
                 std::to_string(static_cast<int>(_primitive)));
        return;
    }
    _primitive = primitive;
}

}  // namespace engine
