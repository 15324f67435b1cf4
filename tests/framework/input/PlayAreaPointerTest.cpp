// The play area as the game's input runs have it: a full-screen image on a canvas, with the
// pointer listener on it, fed by the interface event system from the engine's touches.
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/ButtonPointerListener.h"
#include "framework/values/EventKeys.h"
#include "tests/framework/input/ReaderFixture.h"

namespace {

// Writes the pointer events its object receives, with the frame they came in.
class PointerRecorder final : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    ENGINE_CLASS(PointerRecorder, engine::Behaviour)

public:
    // Entries read like "down 0 at 1,2 @5": event, pointer id, position, frame number.
    std::vector<std::string> events;
    void OnPointerDown(const engine::PointerEventData& data) override { Note("down", data); }
    void OnPointerUp(const engine::PointerEventData& data) override { Note("up", data); }

private:
    void Note(const char* what, const engine::PointerEventData& data) {
        events.push_back(std::string(what) + " " + std::to_string(data.PointerId) + " at " + Whole(data.Position) + " @" +
                         std::to_string(engine::Runtime::Current().GetTime().FrameCount()));
    }
    // The cast cuts off the fraction, so 1.9 is written as 1.
    static std::string Whole(engine::Vector2 point) {
        return std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
    }
};
ENGINE_REGISTER(PointerRecorder);

// Builds the play area, a recorder on it and the event system. Tests here post touches with Down
// and Up and leave the bus keys to a ButtonPointerListener where they need them; Press and Release
// would send the keys themselves.
class PlayAreaPointerTest : public ReaderFixture {
protected:
    PlayAreaPointerTest() {
        playArea = engine::GameObject::Create("Play area", engine::RectTransform::StaticClass());
        playArea->AddComponent<engine::Canvas>();
        playArea->AddComponent<engine::GraphicRaycaster>();
        // The image is fully transparent yet still receives pointer events, as the recorded
        // presses show.
        playArea->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
        recorder = playArea->AddComponent<PointerRecorder>();
        eventSystem = engine::GameObject::Create("EventSystem");
        eventSystem->AddComponent<engine::EventSystem>();
        Frame();
    }
    // Read between frames, this is the number of the frame just run, the same one the recorder
    // wrote for events in that frame.
    long FrameNumber() const { return runtime.GetTime().FrameCount(); }
    static std::string At(const std::string& what, long frame) { return what + " @" + std::to_string(frame); }

    engine::GameObject* playArea = nullptr;
    engine::GameObject* eventSystem = nullptr;
    PointerRecorder* recorder = nullptr;
};

TEST_F(PlayAreaPointerTest, EveryTouchIsAPressAndItsEndOrCancelAReleaseOfThatPointer) {
    Down(0, 1, 2);
    Down(1, 3, 4);
    Frame();
    const long pressed = FrameNumber();
    Move(0, 5, 6);
    Frame();
    Up(0, 7, 8);
    // A cancel carries no position, so the release of pointer 1 is expected at its last known
    // place, 3,4. The move of pointer 0 adds no entry of its own; it shows only in where that
    // pointer is released.
    Cancel(1);
    Frame();
    const long released = FrameNumber();
    Frame();
    EXPECT_EQ(recorder->events, Lines({At("down 0 at 1,2", pressed), At("down 1 at 3,4", pressed), At("up 0 at 7,8", released),
                                       At("up 1 at 3,4", released)}));
}

TEST_F(PlayAreaPointerTest, WithTheEventSystemSwitchedOffNothingIsPressedAndEarlierPressesAreReleasedAtOnce) {
    Down(0, 1, 1);
    Frame();
    const long pressed = FrameNumber();
    eventSystem->SetActive(false);
    // No frame runs between the press and this line, so the number equals the pressed one: the
    // release must come from within SetActive, not from the next frame.
    const long switchedOff = FrameNumber();
    Down(1, 2, 2);
    Frame();
    // Pointer 0 was already released when the event system went off, so lifting it now must not
    // add a second up.
    Up(0, 1, 1);
    Up(1, 2, 2);
    Frame();
    EXPECT_EQ(recorder->events, Lines({At("down 0 at 1,1", pressed), At("up 0 at 1,1", switchedOff)}))
        << "no element is left pressed, and a press never delivered is never released";
}

TEST_F(PlayAreaPointerTest, AButtonPointerListenerOnThePlayAreaSendsItsKeysOnTheBus) {
    auto* listener = playArea->AddComponent<ButtonPointerListener>();
    // The listener's fields read here are plain strings, so a context that resolves references to
    // null is enough.
    NoReferences context;
    ASSERT_TRUE(engine::ReadObjectFields(*listener, {{"_downKey", "Down"}, {"_upKey", "Up"}}, context));
    CommonInputReader* reader = MakeReader();
    reader->Initialize();
    Down(0, 10, 10);
    Frame();
    EXPECT_TRUE(reader->IsDrag()) << "pressed in the same frame, before the reader's own update";
    Up(0, 10, 10);
    Frame();
    EXPECT_FALSE(reader->IsDrag());
    // The drag line belongs to the second frame: its physics step reports before the event system
    // delivers the up. The first frame had its step before the press arrived, so it adds only the
    // down.
    EXPECT_EQ(TakeJournal(), Lines({"down 10,10", "drag 10,10", "up"}));
}

// The whole path of a scripted drag: the script's touches, the event system's pointer events,
// the listener's keys on the bus and the reader's events, frame by frame.
TEST_F(PlayAreaPointerTest, AScriptedDragReachesTheReaderAsDownThenADragEveryStepThenUp) {
    auto* listener = playArea->AddComponent<ButtonPointerListener>();
    NoReferences context;
    ASSERT_TRUE(engine::ReadObjectFields(*listener, {{"_downKey", EventKeys::CommonGameDown}, {"_upKey", EventKeys::CommonGameUp}},
                                         context));
    CommonInputReader* reader = MakeReader({{"_downEventKey", EventKeys::CommonGameDown}, {"_upEventKey", EventKeys::CommonGameUp}});
    reader->Initialize();
    std::vector<std::string> events;
    // Stamps an event with the number of the frame in which it is raised, in the same form as At,
    // so the expected list can be built from frame numbers.
    auto frame = [this] { return " @" + std::to_string(FrameNumber()); };
    reader->OnPointerDownEvent.Add([&](engine::Vector2 point) { events.push_back("down " + Text(point) + frame()); });
    reader->OnDrag.Add([&](const NewInputInfo& info) {
        events.push_back("drag " + Text(info.MousePosition) + " offset " + Text(info.FullOffset) + frame());
    });
    reader->OnPointerUpEvent.Add([&] { events.push_back("up" + frame()); });

    // The next frame is start - 1, which leaves one idle frame before the script begins.
    const long start = FrameNumber() + 2;
    auto number = [](long n) { return std::to_string(n); };
    // The drag covers 40 pixels in two frames, so the finger is at 120 after the first and at 140
    // after the second. Frame start + 3 has no entry: the finger is simply held.
    input.AddSource(engine::ScriptedInput::FromText("frame " + number(start) + " down 100 100\n" + "frame " + number(start + 1) + ".." +
                                                    number(start + 2) + " drag 100 140\n" + "frame " + number(start + 4) + " up\n"));
    // Seven frames run from start - 1 to start + 5, one past the release, so a late report after
    // the up would be caught.
    Frames(7);
    // The held frame still gives a report, and in the release frame the last report comes before
    // the up.
    EXPECT_EQ(events, Lines({At("down 100,100", start), At("drag 100,120 offset 0,20", start + 1),
                             At("drag 100,140 offset 0,40", start + 2), At("drag 100,140 offset 0,40", start + 3),
                             At("drag 100,140 offset 0,40", start + 4), At("up", start + 4)}));
    EXPECT_FALSE(reader->IsDrag());
}

}  // namespace
