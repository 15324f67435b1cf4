/*
 * Checks a component that keeps a list of copies of a template under a root and matches the number
 * of active ones to a requested count. Copies are made when too few exist and switched off when
 * there are too many, so the list can be longer than the current count. The tests read the list,
 * the active flags and the root's children to tell reuse from creation. A template and a root have
 * to be set before a refresh can create anything.
 */
#include "framework/values/ElementsCreator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "tests/framework/time/FrameFixture.h"

namespace {

class ListItem : public engine::Behaviour {
    ENGINE_CLASS(ListItem, engine::Behaviour)
};

class ListItemsCreator : public ElementsCreator<ListItem> {
    ENGINE_CLASS(ListItemsCreator, ElementsCreator<ListItem>)

public:
    // Fills the fields that content would otherwise provide. It leaves the copies already made
    // alone, so a test can change the base count midway. The default of -1 means no base count.
    void Setup(ListItem* prefab, engine::Transform* root, int baseCount = -1) {
        _elementPrefab = prefab;
        _createRoot = root;
        _baseCount = baseCount;
    }
};

class ElementsCreatorTest : public FrameFixture {
protected:
    ElementsCreatorTest() {
        // The item is a template rather than a live object; its copies must not be templates
        // themselves.
        engine::GameObject* itemTemplate = engine::GameObject::CreateTemplate("Item");
        prefab = itemTemplate->AddComponent<ListItem>();
        root = &engine::GameObject::Create("Content")->GetTransform();
        creator = engine::GameObject::Create("List")->AddComponent<ListItemsCreator>();
        creator->Setup(prefab, root);
    }

    // One flag per list entry in list order. A reference whose object is gone counts as inactive
    // instead of being followed.
    std::vector<bool> Activity() const {
        std::vector<bool> result;
        for (const auto& element : creator->CreatedElements())
            result.push_back(element && element->GetGameObject()->ActiveSelf());
        return result;
    }

    ListItem* prefab = nullptr;
    engine::Transform* root = nullptr;
    ListItemsCreator* creator = nullptr;
};

TEST_F(ElementsCreatorTest, ShrinkingDeactivatesTheSurplusInsteadOfDestroyingIt) {
    creator->Refresh(3);
    EXPECT_EQ(Activity(), (std::vector<bool>{true, true, true}));
    creator->Refresh(1);
    EXPECT_EQ(Activity(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(creator->CurrentCount(), 1);
    // All three children remain under the root although one is in use.
    ASSERT_EQ(root->ChildCount(), 3);
    for (const auto& element : creator->CreatedElements()) {
        EXPECT_EQ(element->GetGameObject()->GetName(), "Item(Clone)");
        EXPECT_EQ(element->GetTransform().GetParent(), root);
        EXPECT_FALSE(element->GetGameObject()->IsTemplate());
    }
}

TEST_F(ElementsCreatorTest, GrowingKeepsTheExistingCopiesInOrder) {
    creator->Refresh(2);
    // Taken by value, since the refreshes below work on the creator's own list.
    const std::vector<engine::Ref<ListItem>> before = creator->CreatedElements();
    creator->Refresh(1);
    creator->Refresh(4);
    ASSERT_EQ(creator->CreatedElements().size(), 4u);
    EXPECT_EQ(creator->CreatedElements()[0], before[0]);
    EXPECT_EQ(creator->CreatedElements()[1], before[1]);
    // Going from 1 to 4 switches the second copy back on and adds two new ones behind it.
    EXPECT_EQ(Activity(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(ElementsCreatorTest, RefreshWithoutACountUsesTheBaseCount) {
    creator->Refresh();
    EXPECT_TRUE(creator->CreatedElements().empty());
    // The base count of -1 is stored as it is, not raised to 0, yet nothing is created.
    EXPECT_EQ(creator->CurrentCount(), -1);
    creator->Refresh(2);
    creator->Refresh();
    // With the base count still at -1, the refresh switches off both copies but keeps them.
    EXPECT_EQ(Activity(), (std::vector<bool>{false, false}));

    creator->Setup(prefab, root, 3);
    creator->Refresh();
    EXPECT_EQ(Activity(), (std::vector<bool>{true, true, true}));
}

TEST_F(ElementsCreatorTest, ElementDestroyedElsewhereIsReplaced) {
    creator->Refresh(2);
    // A copy of the reference, because the survivor is about to move within the list.
    const engine::Ref<ListItem> survivor = creator->CreatedElements()[1];
    engine::Object::Destroy(creator->CreatedElements()[0]->GetGameObject());
    // Lets the pending destruction happen, so the next refresh meets a dead reference.
    Frame();
    creator->Refresh(2);
    ASSERT_EQ(creator->CreatedElements().size(), 2u);
    // The dead entry is dropped, the survivor moves from index 1 to 0, and a new copy is added
    // after it to reach 2.
    EXPECT_EQ(creator->CreatedElements()[0], survivor);
    EXPECT_EQ(Activity(), (std::vector<bool>{true, true}));
}

TEST_F(ElementsCreatorTest, MissingTemplateIsReportedOnceAndCreatesNothing) {
    creator->Setup(nullptr, root);
    creator->Refresh(3);
    // Three elements were asked for, yet one error naming the field is expected, not one per
    // element.
    ExpectLog(engine::LogLevel::Error, 1, "_elementPrefab");
    EXPECT_TRUE(creator->CreatedElements().empty());
    EXPECT_EQ(root->ChildCount(), 0);
}

TEST_F(ElementsCreatorTest, FieldsTravelWithACopyAndTheRootIsRemappedIntoIt) {
    // A panel template holding its own content root, as content would describe it.
    engine::GameObject* panel = engine::GameObject::CreateTemplate("Panel");
    engine::GameObject* content = engine::GameObject::CreateTemplate("PanelContent");
    content->GetTransform().SetParent(&panel->GetTransform());
    auto* panelCreator = panel->AddComponent<ListItemsCreator>();
    panelCreator->Setup(prefab, &content->GetTransform(), 2);

    // Copying the component brings its whole object along, with the child that serves as root.
    auto* copy = engine::Instantiate(*panelCreator);
    ASSERT_NE(copy, nullptr);
    copy->Refresh();
    ASSERT_EQ(copy->CreatedElements().size(), 2u);
    engine::Transform* copiedContent = copy->GetTransform().GetChild(0);
    ASSERT_NE(copiedContent, nullptr);
    EXPECT_NE(copiedContent, &content->GetTransform());
    EXPECT_EQ(copiedContent->ChildCount(), 2);
    // The copy's root must point into the copy. Had it kept the old pointer, the two items would
    // have landed here, under the template's content.
    EXPECT_EQ(content->GetTransform().ChildCount(), 0);
}

}  // namespace
