// The values the renderer reads from components and assets: named material properties and
// copies, run-time meshes, camera clear flags and layers, lights, and the refusals of values
// that can't be drawn.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/PrimitiveGeometry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace engine;

class RenderComponentsTest : public RuntimeFixture {};

// Reads are by property name, and a name that was never set gives a default instead of an error:
// black for a colour, 0 for an int.
TEST_F(RenderComponentsTest, AMaterialKeepsItsNamedColoursIntsAndTextureAndACopyTakesThemAll) {
    auto* material = CurrentObjects().Create<Material>();
    auto* sprite = CurrentObjects().Create<Sprite>();
    material->SetColor("_Color", Color::Red());
    material->SetColor("_SColor", Color(0.5f, 0.5f, 0.5f, 1));
    material->SetColor("_Rim", Color::Blue());
    material->SetInt("_StencilComp", 6);
    material->SetMainTexture(sprite);
    // The getter without a name reads the colour set under "_Color".
    EXPECT_EQ(material->GetColor(), Color::Red());
    EXPECT_EQ(material->GetColor("_Unset"), Color::Black());
    EXPECT_EQ(material->GetInt("_Unset"), 0);
    Material* copy = material->Copy();
    // Changing the source after the copy was taken shows that the copy has its own values: it must
    // still hold the grey of 0.5.
    material->SetColor("_SColor", Color::White());
    EXPECT_EQ(copy->GetColor("_Color"), Color::Red());
    EXPECT_EQ(copy->GetColor("_SColor"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(copy->GetColor("_Rim"), Color::Blue());
    EXPECT_EQ(copy->GetInt("_StencilComp"), 6);
    EXPECT_EQ(copy->MainTexture(), sprite);
}

TEST_F(RenderComponentsTest, ARunTimeMeshRefusesTrianglesItCannotHaveAndIsDrawnWithFlatNormalsWithoutItsOwn) {
    auto* mesh = CurrentObjects().Create<Mesh>();
    mesh->SetName("Slice");
    // The four corners of a unit square. The two triangles below share the edge from 1 to 2, so
    // six indices name four vertices.
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_TRUE(mesh->SetTriangles({0, 1, 2, 2, 1, 3}));
    // Taken after the accepted triangles, so that an equal value later proves that a refused call
    // changes neither the triangles nor the version.
    const auto version = mesh->Version();
    struct Case {
        std::vector<std::uint32_t> triangles;
        const char* says;
    };
    // Two indices don't make a triangle. The second list is whole, but with four vertices the
    // highest valid index is 3.
    for (const Case& c : {Case{{0, 1}, "not whole triangles"}, Case{{0, 1, 4}, "names vertex 4 of 4"}}) {
        EXPECT_FALSE(mesh->SetTriangles(c.triangles));
        ExpectErrors(1, c.says);
    }
    EXPECT_EQ(mesh->Triangles().size(), 6u);
    EXPECT_EQ(mesh->Version(), version);
    // A flat normal belongs to a triangle and not to a shared corner, so the two triangles come
    // out with three vertices apiece, six instead of four. For the first one, (0, 1, 0) x (1, 0,
    // 0) is (0, 0, -1).
    const MeshGeometry flat = BuildFromMesh(*mesh);
    ASSERT_EQ(flat.vertices.size(), 6u);
    for (const MeshVertex& v : flat.vertices) EXPECT_FLOAT_EQ(v.normal[2], -1) << "clockwise seen from -Z faces -Z";
    // New vertices drop the triangles that named the old ones.
    mesh->SetVertices({{0, 0, 0}});
    EXPECT_TRUE(mesh->Triangles().empty());
}

TEST_F(RenderComponentsTest, EveryPrimitiveHasOutwardClockwiseTrianglesWithUnitNormals) {
    for (PrimitiveMesh shape : {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder, PrimitiveMesh::Plane}) {
        const MeshGeometry g = BuildPrimitive(shape);
        ASSERT_FALSE(g.indices.empty());
        EXPECT_EQ(g.indices.size() % 3, 0u);
        float top = -1e9f;
        // This has to stop the test at a bad index, because the loops below use the indices to
        // read the vertex array.
        for (std::uint32_t i : g.indices) ASSERT_LT(i, g.vertices.size());
        // Clockwise seen from outside (the left-handed way): the winding agrees with the normals.
        int inward = 0;
        auto at = [&](std::uint32_t i) { return Vector3(g.vertices[i].position[0], g.vertices[i].position[1], g.vertices[i].position[2]); };
        for (std::size_t t = 0; t < g.indices.size(); t += 3) {
            const Vector3 a = at(g.indices[t]), b = at(g.indices[t + 1]), c = at(g.indices[t + 2]);
            // With a at the origin, b at (0, 1, 0) and c at (1, 0, 0), clockwise seen from -Z,
            // this gives (0, 0, -1): the product points at the viewer who sees the triangle
            // clockwise.
            const Vector3 face = Vector3::Cross(b - a, c - a);
            // The product's length is twice the area, so this skips triangles with an area under
            // 0.0000005, whose direction would be mostly rounding error.
            if (face.SqrMagnitude() < 1e-12f) continue;  // the poles' slivers
            const MeshVertex& v = g.vertices[g.indices[t]];
            // The normal of the first corner stands for the triangle. A product of 0 counts as
            // wrong too, as the normal would then lie in the face.
            if (Vector3::Dot(face, Vector3(v.normal[0], v.normal[1], v.normal[2])) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << "shape " << static_cast<int>(shape);
        for (const MeshVertex& v : g.vertices) {
            EXPECT_NEAR(Vector3(v.normal[0], v.normal[1], v.normal[2]).Magnitude(), 1, 1e-4f);
            top = std::max(top, v.position[1]);
        }
        // The editor's sizes: a unit box and sphere, capsule and cylinder two high, a flat plane.
        const float expected = shape == PrimitiveMesh::Plane ? 0 : shape == PrimitiveMesh::Capsule || shape == PrimitiveMesh::Cylinder ? 1 : 0.5f;
        EXPECT_NEAR(top, expected, 1e-5f) << static_cast<int>(shape);
    }
}

// The components are new and nothing valid is set on them first, so the old value that must
// survive is the one each starts with. The casts make enum values that have no enumerator.
TEST_F(RenderComponentsTest, ValuesThatCannotBeDrawnAreRefusedWithOneLineAndTheOldValueKept) {
    auto* object = GameObject::Create("Object", RectTransform::StaticClass());
    auto* camera = object->AddComponent<Camera>();
    auto* light = object->AddComponent<Light>();
    auto* filter = object->AddComponent<MeshFilter>();
    auto* text = object->AddComponent<Text>();
    camera->SetClearFlags(static_cast<CameraClearFlags>(9));
    ExpectErrors(1, "clear flags 9 do not exist");
    EXPECT_EQ(camera->ClearFlags(), CameraClearFlags::Skybox);
    light->SetIntensity(-1);
    ExpectErrors(1, "below 0");
    EXPECT_EQ(light->Intensity(), 1);
    filter->SetPrimitive(static_cast<PrimitiveMesh>(5));
    ExpectErrors(1, "primitive shape 5 does not exist");
    EXPECT_EQ(filter->Primitive(), PrimitiveMesh::Box);
    text->SetAlignment(static_cast<TextAnchor>(9));
    ExpectErrors(1, "alignment 9");
    EXPECT_EQ(text->Alignment(), TextAnchor::UpperLeft);

    // The mask has bit 5 alone. Layers 4 and 6 catch a shift that is off by one, while -1 and 32
    // have no bit in a 32-bit mask and must read as not drawn.
    camera->SetCullingMask(1 << 5);
    EXPECT_TRUE(camera->DrawsLayer(5));
    for (int layer : {0, 4, 6, 31, -1, 32}) EXPECT_FALSE(camera->DrawsLayer(layer)) << layer;
    EXPECT_EQ(Light::Main(), light);
    // This is the sole light in the test, so once it is disabled there is no other to take its
    // place and the main light is null.
    light->SetEnabled(false);
    EXPECT_EQ(Light::Main(), nullptr);
}

}  // namespace
