/*
 * Sets fog values, renderer fields and debug lines through the engine's own interfaces and reads
 * them back through getters, with no look at pixels. Refused values are checked from two sides:
 * the errors they log and the state they leave alone. The renderer test passes a material through
 * the field reader by its handle and then swaps in a copy. The line test depends on the order of
 * its frames, because time that passes on the scaled clock uses up a line's duration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/content/ObjectFields.h"
#include "engine/core/GameObject.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace engine;

class RenderTest : public RuntimeFixture {};

TEST_F(RenderTest, FogSettingsRejectValuesTheRendererCannotUse) {
    RenderSettings& settings = CurrentRenderSettings();
    settings.SetFogDensity(0.3f);
    settings.SetFogEndDistance(80);
    settings.SetFogDensity(std::numeric_limits<float>::quiet_NaN());
    settings.SetFogEndDistance(std::numeric_limits<float>::infinity());
    // One bad channel refuses the whole colour: the red of 1 isn't taken either, and the fog keeps
    // its starting grey.
    settings.SetFogColor({1, std::numeric_limits<float>::quiet_NaN(), 0, 1});
    ExpectErrors(3, "not a finite number");
    settings.SetFogMode(static_cast<FogMode>(9));
    ExpectErrors(1, "unknown");
    EXPECT_FLOAT_EQ(settings.FogDensity(), 0.3f);
    EXPECT_FLOAT_EQ(settings.FogEndDistance(), 80);
    EXPECT_EQ(settings.FogColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(settings.FogMode(), FogMode::ExponentialSquared);
}

TEST_F(RenderTest, RendererFieldsReadFromContentAndMaterialCopiesAreIndependent) {
    auto* material = CurrentObjects().Create<Material>();
    material->SetName("Metal");
    GameObject* object = GameObject::Create("Crate");
    auto* renderer = object->AddComponent<MeshRenderer>();
    class HandlesOnly final : public ReadContext {
    public:
        // Both lookups find nothing, so the material can be reached through its handle alone, the
        // index and generation read from its id.
        Object* ResolveLocal(const std::string&) override { return nullptr; }
        Object* ResolveGuid(const std::string&) override { return nullptr; }
    } context;
    const ObjectId id = material->GetInstanceId();
    ReadObjectFields(*renderer,
                     {{"materials", {{{"handle", {id.index, id.generation}}}, nullptr}},
                      {"sortingLayerName", "Gui"},
                      {"sortingOrder", 7},
                      {"enabled", false}},
                     context);
    ASSERT_EQ(context.ErrorCount(), 0);
    EXPECT_EQ(renderer->SharedMaterial(), material);
    // The null entry keeps its slot, so the list has two entries.
    EXPECT_EQ(renderer->SharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->SortingLayerName(), "Gui");
    EXPECT_EQ(renderer->SortingOrder(), 7);
    EXPECT_FALSE(renderer->GetEnabled());

    Material* copy = material->Copy();
    EXPECT_EQ(copy->GetName(), "Metal (Instance)");
    EXPECT_EQ(copy->GetColor(), Color::White());
    copy->SetColor(Color::Red());
    EXPECT_EQ(material->GetColor(), Color::White());
    // Replaces the first entry; the empty second slot stays, and the count with it.
    renderer->SetSharedMaterial(copy);
    EXPECT_EQ(renderer->SharedMaterial(), copy);
    EXPECT_EQ(renderer->SharedMaterials().size(), 2u);
}

TEST_F(RenderTest, DebugLinesLastTheirDurationOnScaledTime) {
    runtime.RunFrame();
    DebugDraw& draw = CurrentDebugDraw();
    draw.DrawLine({0, 0, 0}, {1, 0, 0}, Color::Red());
    draw.DrawLine({0, 0, 0}, {0, 1, 0}, Color::Green(), 0.5f);
    draw.DrawLine({0, 0, 0}, {0, 0, 1}, Color::Blue(), -1);
    ASSERT_EQ(draw.Lines().size(), 3u);
    EXPECT_FLOAT_EQ(draw.Lines()[2].duration, 0) << "a negative duration is one frame";

    Frame(0.1);
    ASSERT_EQ(draw.Lines().size(), 1u) << "one-frame lines are gone after the next frame's drawing point";
    EXPECT_EQ(draw.Lines()[0].color, Color::Green());
    runtime.GetTime().SetTimeScale(0);
    Frames(10, 0.1);
    EXPECT_EQ(draw.Lines().size(), 1u) << "a paused game keeps its timed lines";
    runtime.GetTime().SetTimeScale(1);
    // The green line had 0.5 seconds. One frame before the pause and these three use 0.4, the ten
    // paused frames nothing, so the next frame of 0.1 ends it.
    Frames(3, 0.1);
    EXPECT_EQ(draw.Lines().size(), 1u);
    Frame(0.1);
    EXPECT_TRUE(draw.Lines().empty());
}

}  // namespace
