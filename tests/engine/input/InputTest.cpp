/*
 * Posts finger and mouse events to the input layer and checks the touch list and the pointer after
 * each frame. Events posted before a frame show up once that frame has run, so the tests post
 * first and then call Frame or FrameTouches. A touch shows one phase per frame, and a lifted or
 * cancelled one stays listed for the frame of its end. The last tests look at the list from inside
 * a frame, through a behaviour, and feed it from a source that the input layer polls.
 */
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "tests/engine/input/InputTestSupport.h"

namespace {

class InputTest : public InputFixture {};

TEST_F(InputTest, AFingerReportsOnePhasePerFrameAndLeavesAfterItsEnd) {
    Down(0, 10, 20);
    EXPECT_EQ(FrameTouches(), Lines({"0 Began 10,20"}));
    EXPECT_EQ(FrameTouches(), Lines({"0 Stationary 10,20"}));
    Move(0, 15, 20);
    // Two moves before one frame fold into a single Moved at the last position.
    Move(0, 30, 40);
    EXPECT_EQ(FrameTouches(), Lines({"0 Moved 30,40"}));
    EXPECT_EQ(FrameTouches(), Lines({"0 Stationary 30,40"}));
    Up(0, 35, 45);
    EXPECT_EQ(FrameTouches(), Lines({"0 Ended 35,45"}));
    EXPECT_EQ(FrameTouches(), Lines());

    Down(3, 1, 1);
    Frame();
    // A cancel brings no position of its own, so the touch ends where it last was, at 1,1.
    Cancel(3);
    EXPECT_EQ(FrameTouches(), Lines({"3 Cancelled 1,1"}));
    EXPECT_EQ(FrameTouches(), Lines());
}

TEST_F(InputTest, APressShorterThanAFrameStillReportsItsBeginningAndItsEnd) {
    Down(0, 10, 20);
    // Both events fall into one frame, but a touch can show only one phase in it. The beginning
    // comes first, already at the lift position 12,22, and the end is kept for the next frame.
    Up(0, 12, 22);
    EXPECT_EQ(FrameTouches(), Lines({"0 Began 12,22"}));
    EXPECT_TRUE(input.Pointer().wentDown);
    EXPECT_EQ(FrameTouches(), Lines({"0 Ended 12,22"}));
    EXPECT_TRUE(input.Pointer().wentUp);
    EXPECT_EQ(FrameTouches(), Lines());
}

TEST_F(InputTest, ADownOfAFingerWhoseEndIsStillToBeReportedWaitsOneFrame) {
    Down(0, 10, 10);
    Frame();
    Up(0, 10, 10);
    // Finger 0 has to report its end in this frame, so the new press waits. The move that follows
    // is folded into the waiting press, which is why it later begins at 60,60 and not at 50,50,
    // and why it is listed after finger 1.
    Down(0, 50, 50);
    Move(0, 60, 60);
    Down(1, 5, 5);  // another finger is not held back
    EXPECT_EQ(FrameTouches(), Lines({"0 Ended 10,10", "1 Began 5,5"}));
    EXPECT_EQ(FrameTouches(), Lines({"1 Stationary 5,5", "0 Began 60,60"}));
}

TEST_F(InputTest, EveryFingerIsReportedInPressOrderWhileMultiTouchIsOn) {
    Down(2, 1, 1);
    Down(0, 2, 2);
    EXPECT_EQ(FrameTouches(), Lines({"2 Began 1,1", "0 Began 2,2"}));
    // The ending finger keeps its place at the front for this last frame; the list goes by press
    // order, not by finger id.
    Up(2, 1, 1);
    Move(0, 3, 3);
    Down(5, 4, 4);
    EXPECT_EQ(FrameTouches(), Lines({"2 Ended 1,1", "0 Moved 3,3", "5 Began 4,4"}));
    EXPECT_EQ(FrameTouches(), Lines({"0 Stationary 3,3", "5 Stationary 4,4"}));
}

TEST_F(InputTest, WithMultiTouchOffASecondFingerIsIgnoredUntilItLifts) {
    runtime.App().multiTouchEnabled = false;
    Down(0, 1, 1);
    Frame();
    // Finger 0 is still down here, so this press is dropped for good and not held back; compare
    // the next test, where the first finger has already lifted.
    Down(1, 2, 2);
    EXPECT_EQ(FrameTouches(), Lines({"0 Stationary 1,1"}));
    Up(0, 1, 1);
    Move(1, 3, 3);
    EXPECT_EQ(FrameTouches(), Lines({"0 Ended 1,1"}));
    Move(1, 4, 4);
    EXPECT_EQ(FrameTouches(), Lines()) << "the second finger never began, so it never appears";
    Up(1, 4, 4);
    Frame();
    // The lift above ended the ignored press, so a new down of the same finger counts again.
    Down(1, 9, 9);
    EXPECT_EQ(FrameTouches(), Lines({"1 Began 9,9"}));
}

TEST_F(InputTest, WithMultiTouchOffAFingerPressedAsTheOtherLiftsComesNextFrame) {
    runtime.App().multiTouchEnabled = false;
    Down(0, 1, 1);
    Frame();
    // The up has to come before the other finger's down: the screen is then free, and the press is
    // only delayed until the end of finger 0 has been reported.
    Up(0, 1, 1);
    Down(1, 2, 2);
    EXPECT_EQ(FrameTouches(), Lines({"0 Ended 1,1"}));
    EXPECT_EQ(FrameTouches(), Lines({"1 Began 2,2"}));
}

TEST_F(InputTest, SwitchingMultiTouchOffCancelsTheExtraFingersOnce) {
    Down(0, 1, 1);
    Down(1, 2, 2);
    Frame();
    // The switch takes effect in the next frame. The finger pressed first stays and the other is
    // cancelled at its last position.
    runtime.App().multiTouchEnabled = false;
    EXPECT_EQ(FrameTouches(), Lines({"0 Stationary 1,1", "1 Cancelled 2,2"}));
    // The real lift of a finger that was already cancelled adds no second end.
    Up(1, 2, 2);
    EXPECT_EQ(FrameTouches(), Lines({"0 Stationary 1,1"}));
}

TEST_F(InputTest, TheMouseButtonIsATouchWithItsOwnFingerId) {
    MouseMove(5, 5);
    EXPECT_EQ(FrameTouches(), Lines()) << "a hovering mouse is no touch";
    EXPECT_EQ(input.Pointer().position, engine::Vector2(5, 5));
    MouseDown(10, 20);
    EXPECT_EQ(FrameTouches(), Lines({"-1 Began 10,20"}));
    EXPECT_EQ(engine::Input::MouseFingerId, -1);
    MouseMove(30, 20);
    EXPECT_EQ(FrameTouches(), Lines({"-1 Moved 30,20"}));
    EXPECT_EQ(FrameTouches(), Lines({"-1 Stationary 30,20"}));
    MouseUp(31, 21);
    EXPECT_EQ(FrameTouches(), Lines({"-1 Ended 31,21"}));
    EXPECT_EQ(FrameTouches(), Lines());
}

TEST_F(InputTest, WithMouseAsTouchOffTheButtonDrivesOnlyThePointerFromItsNextPress) {
    MouseDown(10, 10);
    Frame();
    // The setting is changed while the button is down, which must not cut off the touch already
    // running.
    input.SetMouseAsTouch(false);
    EXPECT_EQ(FrameTouches(), Lines({"-1 Stationary 10,10"})) << "the press that is down stays a touch";
    MouseUp(10, 10);
    Frame();
    MouseDown(20, 20);
    EXPECT_EQ(FrameTouches(), Lines());
    EXPECT_TRUE(input.Pointer().wentDown);
    EXPECT_EQ(input.Pointer().position, engine::Vector2(20, 20));
    MouseUp(20, 20);
    Frame();
    EXPECT_TRUE(input.Pointer().wentUp);
}

TEST_F(InputTest, ThePointerIsHeldWhileAnyFingerIsDownAndSitsOnTheFirstOne) {
    // wentDown and wentUp are true just for the frame of the change, while held lasts from the
    // first press to the last lift.
    struct Expected {
        bool wentDown, held, wentUp;
        engine::Vector2 position;
    };
    // Reads the pointer anew on each call, so it has to follow the Frame it checks; the text names
    // the step in a failure.
    auto check = [&](const Expected& expected, const char* when) {
        const engine::PointerState& pointer = input.Pointer();
        EXPECT_EQ(pointer.wentDown, expected.wentDown) << when;
        EXPECT_EQ(pointer.held, expected.held) << when;
        EXPECT_EQ(pointer.wentUp, expected.wentUp) << when;
        EXPECT_EQ(pointer.position, expected.position) << when;
    };
    Frame();
    check({false, false, false, {0, 0}}, "nothing");
    Down(0, 10, 10);
    Frame();
    check({true, true, false, {10, 10}}, "first finger down");
    Down(1, 50, 50);
    Frame();
    check({false, true, false, {10, 10}}, "second finger down");
    // One finger remains, so this is no release: wentUp stays false and the pointer jumps to
    // 50,50, the place of the remaining finger, without using 11,11.
    Up(0, 11, 11);
    Frame();
    check({false, true, false, {50, 50}}, "first finger lifts, second stays");
    Up(1, 60, 60);
    Frame();
    check({false, false, true, {60, 60}}, "last finger lifts");
    Frame();
    // The position of the last lift is kept when nothing is down any more.
    check({false, false, false, {60, 60}}, "after");
}

TEST_F(InputTest, BadEventsAreReportedAndIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Down(-4, 1, 1);
    ExpectErrors(1, "negative finger id -4");
    Down(0, nan, 1);
    ExpectErrors(1, "not a finite number");
    Down(0, 1, 1);
    Frame();
    // A second down without an up between is refused, and its position 7,7 is not taken over.
    Down(0, 7, 7);
    Frame();
    ExpectErrors(1, "finger 0 went down while it was down");
    EXPECT_EQ(Touches(), Lines({"0 Stationary 1,1"}));
    Move(9, 3, 3);
    Up(9, 3, 3);
    Frame();
    EXPECT_EQ(Touches(), Lines({"0 Stationary 1,1"})) << "moves and ups of fingers that are not down are dropped quietly";

    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    // The argument is an index into the list, not a finger id. Past the end the answer is a touch
    // in the Cancelled phase, along with an error.
    EXPECT_EQ(input.GetTouch(1).phase, engine::TouchPhase::Cancelled);
    ExpectErrors(1, "touch index 1 is out of range");
}

TEST_F(InputTest, FingersBeyondTheLimitAreIgnoredWithOneLineEach) {
    // Presses fingers 0 to MaxTouches + 1, two more than fit, so two errors are due. The first one
    // refused has the id MaxTouches, and it is the one lifted below.
    for (int finger = 0; finger < static_cast<int>(engine::Input::MaxTouches) + 2; ++finger) Down(finger, 1, 1);
    Frame();
    ExpectErrors(2, "fingers down");
    EXPECT_EQ(input.TouchCount(), static_cast<int>(engine::Input::MaxTouches));
    Up(static_cast<int>(engine::Input::MaxTouches), 1, 1);  // an ignored one lifting is quiet
    Frame();
}

// Records what the touch list says in each phase of the frame.
class TouchPhaseProbe : public engine::Behaviour {
    ENGINE_CLASS(TouchPhaseProbe, engine::Behaviour)

public:
    std::vector<std::string> seen;
    // Makes the next Update post one finger down; Update clears it again, so a single event is
    // sent.
    bool postInUpdate = false;

    void FixedUpdate() override { seen.push_back("fixed " + std::to_string(engine::Input::Current().TouchCount())); }
    void Update() override {
        // The count is noted before the post, so it shows the list as the frame began with it.
        seen.push_back("update " + std::to_string(engine::Input::Current().TouchCount()));
        if (postInUpdate) engine::Input::Current().Post({engine::InputEventType::FingerDown, 1, {0, 0}});
        postInUpdate = false;
    }
};
ENGINE_REGISTER(TouchPhaseProbe);

TEST_F(InputTest, TouchesAreSampledOnceAtTheStartOfTheFrame) {
    auto* probe = engine::GameObject::Create("probe")->AddComponent<TouchPhaseProbe>();
    Frame();
    // Drops what the warm-up frame recorded, leaving only the two frames under test.
    probe->seen.clear();
    Down(0, 1, 1);
    probe->postInUpdate = true;
    Frame();
    Frame();
    // The expected text relies on each of these frames running exactly one fixed step.
    EXPECT_EQ(probe->seen, Lines({"fixed 1", "update 1", "fixed 2", "update 2"}))
        << "an event posted inside a frame shows in the next one, in every phase alike";
}

// Counts its pumps and posts a finger down during the second one, so a test can see both the
// polling and when the event applies.
class CountingSource : public engine::IInputSource {
public:
    int pumps = 0;
    void Pump(engine::Input& input) override {
        if (++pumps == 2) input.Post({engine::InputEventType::FingerDown, 4, {8, 8}});
    }
};

TEST_F(InputTest, SourcesAreAskedEveryFrameAndTheirEventsApplyAtOnce) {
    // The test keeps its own shared pointer, so the counter can still be read after the source is
    // removed; removal goes by the raw pointer.
    auto source = std::make_shared<CountingSource>();
    input.AddSource(source);
    EXPECT_EQ(FrameTouches(), Lines());
    EXPECT_EQ(FrameTouches(), Lines({"4 Began 8,8"}));
    input.RemoveSource(source.get());
    Frame();
    // The third frame ran after the removal and must not have pumped the source.
    EXPECT_EQ(source->pumps, 2);
}

}  // namespace
