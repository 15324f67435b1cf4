// The mouse as the finger in a real window: SDL's button and motion events reach the touch-drag
// reader through the engine's touches, the event system and the play area's listener, with
// positions turned to screen pixels with y up.
#include "engine/content/ObjectFields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/ButtonPointerListener.h"
#include "framework/input/CommonInputReader.h"
#include "framework/values/EventKeys.h"
#include "tests/support/DesktopFixture.h"

namespace {

class NoReferences final : public engine::ReadContext {
public:
    engine::Object* ResolveLocal(const std::string&) override { return nullptr; }
    engine::Object* ResolveGuid(const std::string&) override { return nullptr; }
};

std::string Text(engine::Vector2 p) { return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)); }

class WindowedMouseDragTest : public DesktopFixture {};

TEST_F(WindowedMouseDragTest, APressDragAndReleaseOfTheLeftButtonIsADragWithYUp) {
    auto* playArea = engine::GameObject::Create("Play area", engine::RectTransform::StaticClass());
    playArea->AddComponent<engine::Canvas>();
    playArea->AddComponent<engine::GraphicRaycaster>();
    playArea->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    NoReferences context;
    auto* listener = playArea->AddComponent<ButtonPointerListener>();
    ASSERT_TRUE(engine::ReadObjectFields(*listener, {{"_downKey", EventKeys::CommonGameDown}, {"_upKey", EventKeys::CommonGameUp}}, context));
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* reader = engine::GameObject::Create("Reader")->AddComponent<CommonInputReader>();
    ASSERT_TRUE(engine::ReadObjectFields(*reader, {{"_downEventKey", EventKeys::CommonGameDown}, {"_upEventKey", EventKeys::CommonGameUp}}, context));
    reader->Initialize();
    std::vector<std::string> events;
    reader->OnPointerDownEvent.Add([&](engine::Vector2 point) { events.push_back("down " + Text(point)); });
    reader->OnDrag.Add([&](const NewInputInfo& info) { events.push_back("drag offset " + Text(info.FullOffset)); });
    reader->OnPointerUpEvent.Add([&] { events.push_back("up"); });
    DrawnFrame();
    ASSERT_EQ(window->ScreenSize(), engine::Vector2(ScreenWidth, ScreenHeight));

    // Window pixels from the top: 380 down is 99.5 up from the bottom of a 480 high screen.
    window->PushMouse(engine::SdlWindow::MouseAction::LeftDown, 100, 380);
    DrawnFrame();
    DrawnFrame();
    window->PushMouse(engine::SdlWindow::MouseAction::Move, 100, 340);  // up the screen
    DrawnFrame();
    DrawnFrame();
    EXPECT_TRUE(reader->IsDrag());
    window->PushMouse(engine::SdlWindow::MouseAction::LeftUp, 100, 340);
    DrawnFrame();
    DrawnFrame();
    EXPECT_FALSE(reader->IsDrag());

    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), "down 100,99");
    EXPECT_EQ(events.back(), "up");
    EXPECT_EQ(events[events.size() - 2], "drag offset 0,40") << "dragged up by 40 pixels: +y";
    // Moving with no button down is no touch.
    events.clear();
    window->PushMouse(engine::SdlWindow::MouseAction::Move, 120, 200);
    DrawnFrame();
    EXPECT_TRUE(events.empty());
}

}  // namespace
