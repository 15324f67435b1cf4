/*
 * Tests when a button turns a pointer click into its OnClick event. One test calls the click
 * handler directly over a table of button states. The other loads a locked button from content and
 * sends it clicks through event delivery, before and after unlocking it.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/content/Instantiate.h"
#include "engine/content/ResourceStore.h"
#include "engine/ui/ExecuteEvents.h"
#include "tests/support/RuntimeFixture.h"

namespace engine {
namespace {

class ButtonTest : public RuntimeFixture {};

TEST_F(ButtonTest, AClickCountsOnlyOnAnActiveEnabledInteractableButtonWithThePrimaryButton) {
    struct Case {
        const char* name;
        std::function<void(Button&)> prepare;
        PointerButton pointer;
        bool clicks;
    };
    const Case cases[] = {
        {"ready", [](Button&) {}, PointerButton::Left, true},
        {"not interactable", [](Button& b) { b.SetInteractable(false); }, PointerButton::Left, false},
        {"disabled", [](Button& b) { b.SetEnabled(false); }, PointerButton::Left, false},
        {"object inactive", [](Button& b) { b.GetGameObject()->SetActive(false); }, PointerButton::Left, false},
        {"secondary button", [](Button&) {}, PointerButton::Right, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = GameObject::Create("Play");
        auto* button = object->AddComponent<Button>();
        int clicks = 0;
        button->OnClick.Add([&] { ++clicks; });
        c.prepare(*button);
        // Called directly: delivery skips inactive objects and disabled components by itself.
        button->OnPointerClick(PointerEventData{.Button = c.pointer});
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        // The pointer's button is judged for each click and is not part of the button's state, so
        // a secondary click is refused while IsInteractable stays true. The std::string makes this
        // a comparison of text; two char pointers would compare addresses.
        EXPECT_EQ(button->IsInteractable(), c.name == std::string("ready") || c.name == std::string("secondary button"));
        Object::DestroyImmediate(object);
    }
}

TEST_F(ButtonTest, ItsInteractableFlagComesFromContent) {
    WriteContent("Assets/Resources/Prefabs/Locked.prefab",
                 {{"root", {{"components", {{{"class", "Button"}, {"fields", {{"interactable", false}}}}}}}}});
    InstallContent();
    // The load path leaves out the Assets/Resources prefix and the file extension.
    auto* prefab = runtime.Service<ResourceStore>().Load<GameObject>("Prefabs/Locked");
    ASSERT_NE(prefab, nullptr);
    GameObject* copy = Instantiate(*prefab);
    auto* button = copy->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->Interactable());
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });
    EXPECT_TRUE(ExecuteEvents::PointerClick(*copy, PointerEventData{})) << "delivered, though not taken";
    button->SetInteractable(true);
    // Default event data counts as a primary click, so the flag is the only thing that differs
    // from the first delivery.
    ExecuteEvents::PointerClick(*copy, PointerEventData{});
    // Two clicks were delivered and one counted, as the first found the flag still false.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
