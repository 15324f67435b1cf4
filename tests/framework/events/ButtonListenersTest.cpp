/*
 * Simulates clicks, presses and releases on UI objects and checks which keys two listener
 * components put on the event bus. Objects are built inactive, given their fields and then
 * activated, or instantiated from a template that carries the fields. The recorder must subscribe
 * to a key before the pointer event that sends it. What it hears collects in the journal, which
 * Take() empties, so each expectation covers only the sends since the Take() before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/ResourceStore.h"
#include "engine/ui/ExecuteEvents.h"
#include "framework/events/ButtonClickListener.h"
#include "framework/events/ButtonPointerListener.h"
#include "tests/framework/events/EventsTestSupport.h"

namespace eventstest {
namespace {

using Lines = std::vector<std::string>;
using engine::ExecuteEvents;
using engine::PointerEventData;

class ButtonListenersTest : public EventsTest {
protected:
    // A button with a click listener sending "Play", awake and enabled.
    engine::GameObject* PlayButton() {
        // Inactive until the fields are set, because the listener looks for its button when it is
        // enabled and would find none if it woke earlier.
        engine::GameObject* object = Inactive("PlayButton");
        button = object->AddComponent<engine::Button>();
        listener = object->AddComponent<ButtonClickListener>();
        Configure(*listener, {{"_key", "Play"}, {"_button", Handle(button)}});
        object->SetActive(true);
        recorder.Listen("Play");
        return object;
    }

    // Both pointers name the latest pair made by PlayButton(); a second call overwrites them.
    engine::Button* button = nullptr;
    ButtonClickListener* listener = nullptr;
};

TEST_F(ButtonListenersTest, ClickListenerSendsItsKeyForEachClickWhileEnabled) {
    engine::GameObject* object = PlayButton();
    ExecuteEvents::PointerClick(*object, PointerEventData{});
    EXPECT_EQ(Take(), (Lines{"Play"}));

    listener->SetEnabled(false);
    ExecuteEvents::PointerClick(*object, PointerEventData{});
    EXPECT_TRUE(Take().empty());

    listener->SetEnabled(true);
    // SetEnabled and the activation below are two separate enables. A subscription left behind by
    // either would show as a second "Play".
    object->SetActive(false);
    object->SetActive(true);
    ExecuteEvents::PointerClick(*object, PointerEventData{});
    EXPECT_EQ(Take(), (Lines{"Play"})) << "enabled again, it listens once, not once per enable";

    // The listener is still enabled here, so it is the button that holds back the click.
    button->SetInteractable(false);
    ExecuteEvents::PointerClick(*object, PointerEventData{});
    EXPECT_TRUE(Take().empty());
}

TEST_F(ButtonListenersTest, ClickListenerOutlivesItsButtonAndTheOtherWayRound) {
    engine::GameObject* object = PlayButton();
    engine::Object::DestroyImmediate(button);
    // Disabling has to cope with a button that is already gone. Enabling then looks for it again
    // and logs the one error expected below.
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    ExpectErrors(1, "ButtonClickListener on 'PlayButton': no button to listen to; the key 'Play' is never sent");

    // From here button and listener mean the second pair, while object still holds the first one,
    // whose button is destroyed.
    engine::GameObject* other = PlayButton();
    engine::Object::DestroyImmediate(listener);
    ExecuteEvents::PointerClick(*other, PointerEventData{});
    // Raises the event directly, so the result does not depend on how PointerClick reaches the
    // button.
    button->OnClick.Raise();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(button->OnClick.Count(), 0u) << "the listener removed its subscription as it went";
    engine::Object::DestroyImmediate(object);
}

TEST_F(ButtonListenersTest, PointerListenerSendsItsKeysOnPressAndRelease) {
    engine::GameObject* object = Inactive("Pad");
    auto* pointer = object->AddComponent<ButtonPointerListener>();
    Configure(*pointer, {{"_downKey", "Game/Down"}, {"_upKey", "Game/Up"}});
    object->SetActive(true);
    recorder.Listen("Game/Down");
    recorder.Listen("Game/Up");
    ExecuteEvents::PointerDown(*object, PointerEventData{});
    ExecuteEvents::PointerUp(*object, PointerEventData{});
    EXPECT_EQ(Take(), (Lines{"Game/Down", "Game/Up"}));
    pointer->SetEnabled(false);
    ExecuteEvents::PointerDown(*object, PointerEventData{});
    EXPECT_TRUE(Take().empty());
}

TEST_F(ButtonListenersTest, ListenersTakeTheirFieldsFromATemplate) {
    // The click listener names its button by the local id "button". A click on the instance can
    // send "Menu/Open" only if that reference leads to the instance's own button.
    WriteContent("Assets/Resources/Prefabs/Menu.prefab",
                 {{"root",
                   {{"components",
                     {{{"class", "Button"}, {"id", "button"}},
                      {{"class", "ButtonClickListener"}, {"fields", {{"_key", "Menu/Open"}, {"_button", LocalRef("button")}}}},
                      {{"class", "ButtonPointerListener"}, {"fields", {{"_downKey", "Menu/Down"}, {"_upKey", "Menu/Up"}}}}}}}}});
    InstallContent();
    auto* prefab = runtime.Service<engine::ResourceStore>().Load<engine::GameObject>("Prefabs/Menu");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* menu = engine::Instantiate(*prefab);
    for (const char* key : {"Menu/Open", "Menu/Down", "Menu/Up"}) recorder.Listen(key);
    ExecuteEvents::PointerDown(*menu, PointerEventData{});
    ExecuteEvents::PointerUp(*menu, PointerEventData{});
    ExecuteEvents::PointerClick(*menu, PointerEventData{});
    EXPECT_EQ(Take(), (Lines{"Menu/Down", "Menu/Up", "Menu/Open"}));
}

}  // namespace
}  // namespace eventstest
