/*
 * Tests five small scene components, each acting mostly when its object wakes: one sorts
 * renderers, one destroys its object after a delay, one keeps its object across scenes, one copies
 * materials and one holds a box. Where a component needs fields, it is added to an inactive object
 * and configured first; only then is the object activated, because values set after waking would
 * come too late. Components that need no setup, or are meant to fail, go straight onto active
 * objects.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/helpers/AutoDestroyGameObject.h"
#include "framework/helpers/BoundsContainer.h"
#include "framework/helpers/DontDestroyGameObject.h"
#include "framework/helpers/MaterialCloner.h"
#include "framework/helpers/SortingOrder.h"
#include "tests/framework/helpers/HelpersFixture.h"

namespace helperstest {
namespace {

using engine::Vector3;

class SceneComponentsTest : public HelpersFixture {};

TEST_F(SceneComponentsTest, SortingOrderSortsBothRenderersAndLiftsTheObject) {
    engine::GameObject* object = Inactive("Sprite");
    object->GetTransform().SetLocalPosition({1, 2, 3});
    auto* mesh = object->AddComponent<engine::MeshRenderer>();
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    Configure(*object->AddComponent<SortingOrder>(), {{"sortingRender", 250},
                                                      {"sortingRenderName", "Gui"},
                                                      {"mesh", Handle(mesh)},
                                                      {"spriteRenderer", Handle(sprite)}});
    object->SetActive(true);
    // The two pointers have different types and a braced list needs a single one, so both are cast
    // to the common base.
    for (engine::Renderer* renderer : {static_cast<engine::Renderer*>(mesh), static_cast<engine::Renderer*>(sprite)}) {
        EXPECT_EQ(renderer->SortingLayerName(), "Gui");
        EXPECT_EQ(renderer->SortingOrder(), 250);
    }
    // An order of 250 raises y by 0.25, from 2 to 2.25, and leaves x and z alone.
    EXPECT_TRUE(Vector3::NearlyEqual(object->GetTransform().GetLocalPosition(), {1, 2.25f, 3}));

    engine::GameObject* still = Inactive("Still");
    auto* onlySprite = still->AddComponent<engine::SpriteRenderer>();
    // Leaving out the mesh and the layer name must be harmless: the sprite keeps the Default
    // layer. With the transform switch off, the order of -3 does not move the object.
    Configure(*still->AddComponent<SortingOrder>(),
              {{"sortingRender", -3}, {"spriteRenderer", Handle(onlySprite)}, {"shouldChangeTransform", false}});
    still->SetActive(true);
    EXPECT_EQ(onlySprite->SortingLayerName(), "Default");
    EXPECT_EQ(onlySprite->SortingOrder(), -3);
    EXPECT_EQ(still->GetTransform().GetLocalPosition(), Vector3::Zero());
}

TEST_F(SceneComponentsTest, AutoDestroyCountsScaledSecondsFromItsStart) {
    engine::GameObject* object = Inactive("Spark");
    Configure(*object->AddComponent<AutoDestroyGameObject>(), {{"_destroyTime", 0.5}});
    // The reference reads as false once the object is gone; the raw pointer could not be tested
    // after that.
    const engine::Ref<engine::GameObject> spark(object);
    Frame();
    EXPECT_TRUE(spark) << "an inactive object has not started";
    object->SetActive(true);
    SetTimeScale(0.5f);
    // At half speed a frame of 0.125 s counts as 0.0625 s. Seven frames give at most 0.4375 s, and
    // the two that follow carry the clock to the 0.5 s limit even if the first frame only starts
    // it.
    Frames(7);  // the clock starts in the first frame; 7 x 0.0625 < 0.5
    EXPECT_TRUE(spark);
    Frames(2);
    EXPECT_FALSE(spark);
}

TEST_F(SceneComponentsTest, DontDestroyKeepsARootObjectAcrossScenes) {
    engine::GameObject* object = engine::GameObject::Create("Keeper");
    object->AddComponent<DontDestroyGameObject>();
    // No frame has run yet, so the move to the persistent scene happens as soon as the component
    // is added to an active object.
    EXPECT_EQ(object->GetScene(), runtime.Scenes().DontDestroyOnLoadScene());

    engine::GameObject* parent = engine::GameObject::Create("Parent");
    engine::GameObject* child = Child(*parent, "Child");
    child->AddComponent<DontDestroyGameObject>();
    ExpectLog(engine::LogLevel::Warning, 1, "Only root objects");
    EXPECT_NE(child->GetScene(), runtime.Scenes().DontDestroyOnLoadScene());
}

TEST_F(SceneComponentsTest, MaterialClonerGivesTheRendererPrivateCopies) {
    auto* shared = engine::CurrentObjects().Create<engine::Material>();
    shared->SetName("Skin");
    shared->SetColor(engine::Color::Red());
    engine::GameObject* object = Inactive("Body");
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    // The same material sits in two slots with a gap between them, to show that copies are made
    // per slot, not per distinct material, and that null is passed over.
    renderer->SetSharedMaterials({shared, nullptr, shared});
    Configure(*object->AddComponent<MaterialCloner>(), {{"meshRenderer", Handle(renderer)}});
    object->SetActive(true);

    const auto& materials = renderer->SharedMaterials();
    ASSERT_EQ(materials.size(), 3u);
    EXPECT_NE(materials[0].Get(), shared);
    EXPECT_NE(materials[0].Get(), materials[2].Get()) << "each slot gets its own copy";
    EXPECT_EQ(materials[1].Get(), nullptr) << "an empty slot stays empty";
    EXPECT_EQ(materials[0]->GetColor(), engine::Color::Red());
    materials[0]->SetColor(engine::Color::Blue());
    EXPECT_EQ(shared->GetColor(), engine::Color::Red()) << "changes stay on this object";

    engine::GameObject::Create("Broken")->AddComponent<MaterialCloner>();
    ExpectErrors(1, "has no renderer");
}

TEST_F(SceneComponentsTest, BoundsContainerReadsItsBoxFromContentAndMovesItsCentre) {
    engine::GameObject* object = Inactive("Field");
    auto* container = object->AddComponent<BoundsContainer>();
    Configure(*container,
              {{"_axis", 5}, {"_bounds", {{"center", {{"x", 1}, {"y", 2}, {"z", 3}}}, {"size", {{"x", 10}, {"y", 4}, {"z", 6}}}}}});
    // The content value 5 is a bit mask that must equal the X and Z flags combined.
    EXPECT_EQ(container->Axis(), VectorAxis::X | VectorAxis::Z);
    // Minimum corner = centre minus half the size: (1 - 5, 2 - 2, 3 - 3) = (-4, 0, 0).
    EXPECT_EQ(container->Bounds().Min(), (Vector3{-4, 0, 0}));
    container->SetCenterOffset({1, 0, -1});
    container->SetCenterOffset({1, 0, 0});
    // Offsets add up rather than replace each other: (1, 2, 3) + (1, 0, -1) + (1, 0, 0) = (3, 2,
    // 2).
    EXPECT_EQ(container->Bounds().center, (Vector3{3, 2, 2}));
    EXPECT_EQ(container->Bounds().Size(), (Vector3{10, 4, 6}));
}

}  // namespace
}  // namespace helperstest
