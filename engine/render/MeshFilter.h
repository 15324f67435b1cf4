#pragma once
// Which mesh the object's MeshRenderer draws: one of the primitive shapes (the content's way),
// or a mesh built at run time, which takes precedence while it lives.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class MeshFilter : public Component {
    ENGINE_CLASS(MeshFilter, Component)

public:
    static void DeclareFields(FieldList<MeshFilter>& fields);

    PrimitiveMesh Primitive() const { return _primitive; }
    // An unknown shape is one error line; the shape stays.
    void SetPrimitive(PrimitiveMesh primitive);
    Mesh* SharedMesh() const { return _sharedMesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { _sharedMesh = mesh; }

private:
    PrimitiveMesh _primitive = PrimitiveMesh::Box;
    Ref<Mesh> _sharedMesh;
};

}  // namespace engine
