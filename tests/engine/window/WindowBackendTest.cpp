/*
 * Queues window events on a headless backend and checks what comes out behind the shared polling
 * code: touches, focus and pause callbacks, a quit request, and the screen size and safe area.
 * Most tests go through PollAndFrame, which polls a batch of events and then runs one frame, so a
 * batch is judged by the touch lines of that single frame. The last test puts a scripted backend
 * in place of the headless one to show that filtering and clamping happen in front of the backend
 * and not inside it.
 */
#include "engine/window/WindowBackend.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/window/HeadlessWindow.h"
#include "tests/engine/input/InputTestSupport.h"

namespace {

using namespace engine;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Keeps the callbacks in the order they came, so that comparing the whole list catches a repeated
// or extra call as well as a missing one.
class LifecycleProbe final : public Behaviour {
    ENGINE_CLASS(LifecycleProbe, Behaviour)

public:
    std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "unpause"); }
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { heard.push_back("quit"); }
};

// Reports what a desktop window reports, and counts what reaches it past the checks.
class ScriptedWindow final : public WindowBackend {
public:
    // Emptied by the poll that reports it, so one assignment is reported once.
    std::vector<WindowEvent> next;
    std::vector<int> presented;

protected:
    void OnPollEvents(std::vector<WindowEvent>& events) override {
        events.insert(events.end(), next.begin(), next.end());
        next.clear();
    }
    void OnPresent(int vSyncCount) override { presented.push_back(vSyncCount); }
};

class WindowBackendTest : public InputFixture {
protected:
    // The members below are initialised before this body runs, so the backend is already bound
    // when the first frame passes.
    WindowBackendTest() {
        probe = GameObject::Create("Probe")->AddComponent<LifecycleProbe>();
        Frame();  // the probe has started
    }
    // Polls between frames, as the executable does, then runs a frame; answers its touches.
    Lines PollAndFrame(std::vector<WindowEvent> events) {
        for (const WindowEvent& event : events) headless.Queue(event);
        window.PollEvents();
        return FrameTouches();
    }
    static PointerEvent Pointer(PointerEvent::Kind kind, float x, float y) { return {kind, {x, y}}; }

    // A reference cannot be bound again: after WindowBackend::Use it still names the earlier
    // object, so code that swaps the backend has to go through Current().
    WindowBackend& window = WindowBackend::Current();
    HeadlessWindow& headless = *HeadlessWindow::Active();
    LifecycleProbe* probe = nullptr;
    // Touch lines start with the finger's id, and the expected texts are built from this one.
    const std::string mouse = std::to_string(Input::MouseFingerId);
};

using Kind = PointerEvent::Kind;

TEST_F(WindowBackendTest, ThePrimaryButtonIsTheTouchOfOneFinger) {
    EXPECT_EQ(PollAndFrame({Pointer(Kind::Move, 5, 5), Pointer(Kind::PrimaryDown, 100, 200)}), (Lines{mouse + " Began 100,200"}));
    EXPECT_TRUE(input.Pointer().held);
    // Two events in one frame give one line. The button was already held, so the touch is Moved at
    // the last position and does not begin again.
    EXPECT_EQ(PollAndFrame({Pointer(Kind::PrimaryDown, 300, 300), Pointer(Kind::Move, 150, 250)}), (Lines{mouse + " Moved 150,250"}))
        << "a second down of the held button is dropped";
    EXPECT_EQ(PollAndFrame({Pointer(Kind::PrimaryUp, 160, 260)}), (Lines{mouse + " Ended 160,260"}));
    // With no button held, a release ends nothing and a move makes no touch, though the move still
    // updates the pointer's position.
    EXPECT_EQ(PollAndFrame({Pointer(Kind::PrimaryUp, 170, 270), Pointer(Kind::Move, 400, 500)}), Lines{});
    EXPECT_EQ(input.Pointer().position, Vector2(400, 500)) << "the pointer follows the mouse with the button up";

    // One coordinate that is not finite is enough to drop the whole event, even with a usable y
    // beside it.
    EXPECT_EQ(PollAndFrame({Pointer(Kind::PrimaryDown, NaN, 1)}), Lines{});
    ExpectErrors(1, "not a finite number");
    EXPECT_EQ(PollAndFrame({Pointer(Kind::PrimaryDown, 1, 1)}), (Lines{mouse + " Began 1,1"})) << "the broken down left no state";
}

// The expected points take the centre of the pixel, scale it to the screen and flip y. For the
// half-size window, (270 + 0.5) * 1080 / 540 is 541, and 1920 - (480 + 0.5) * 1920 / 960 is 959.
// Points outside the window are not clamped: y = -10 gives 100 + 9.5 = 109.5. A window with a zero
// side answers 0,0, as there is nothing to scale by.
TEST_F(WindowBackendTest, WindowPixelsBecomeScreenPixelsWithYUp) {
    struct Case {
        const char* name;
        Vector2 window, windowSize, screenSize, expected;
    };
    const Case cases[] = {
        {"top-left pixel, same size", {0, 0}, {1080, 1920}, {1080, 1920}, {0.5f, 1919.5f}},
        {"bottom-right pixel, same size", {1079, 1919}, {1080, 1920}, {1080, 1920}, {1079.5f, 0.5f}},
        {"a window at half the screen's size", {270, 480}, {540, 960}, {1080, 1920}, {541, 959}},
        {"dragged out above the window", {10, -10}, {100, 100}, {100, 100}, {10.5f, 109.5f}},
        {"a window of no size", {10, 10}, {0, 100}, {100, 100}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowBackend::ScreenPointFromWindow(c.window, c.windowSize, c.screenSize), c.expected);
    }
}

TEST_F(WindowBackendTest, FocusAndPauseReachComponentsOnlyWhenTheyChange) {
    // Four of these seven events are changes. The window counts as focused from the start, so the
    // first event is silent, and the second blur and the second pause repeat a known state.
    PollAndFrame({FocusEvent{true}, FocusEvent{false}, FocusEvent{false}, PauseEvent{true}, PauseEvent{true}, PauseEvent{false},
                  FocusEvent{true}});
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"blur", "pause", "unpause", "focus"}));
    EXPECT_TRUE(window.Focused());
    EXPECT_FALSE(window.Paused());

    // Losing the focus with the button down lets go of it where the pointer was.
    PollAndFrame({Pointer(Kind::PrimaryDown, 50, 60), Pointer(Kind::Move, 70, 80)});
    EXPECT_EQ(PollAndFrame({FocusEvent{false}}), (Lines{mouse + " Ended 70,80"}));
    EXPECT_EQ(PollAndFrame({Pointer(Kind::PrimaryUp, 0, 0)}), Lines{}) << "the late release is no second end";
}

TEST_F(WindowBackendTest, ClosingTheWindowAsksTheRuntimeToStopOnce) {
    PollAndFrame({QuitEvent{}});
    EXPECT_TRUE(runtime.App().quitRequested);
    EXPECT_TRUE(probe->heard.empty()) << "pause and quit come from the executable as it stops";
    runtime.App().quitRequested = false;  // the game decided to go on
    // The flag was cleared by hand above, so its staying false shows that the earlier request is
    // remembered apart from the flag.
    PollAndFrame({QuitEvent{}});
    EXPECT_FALSE(runtime.App().quitRequested);
}

TEST_F(WindowBackendTest, TheScreenSizeAndSafeAreaStaySound) {
    EXPECT_EQ(window.ScreenSize(), Vector2(1080, 1920)) << "the runtime's size until the window says otherwise";
    EXPECT_EQ(window.SafeArea(), Rect(0, 0, 1080, 1920));

    // A resize also writes the runtime's own width and height, which must agree with what the
    // window reports.
    PollAndFrame({ResizeEvent{{540, 960}, Rect(0, 30, 540, 900)}});
    EXPECT_EQ(window.ScreenSize(), Vector2(540, 960));
    EXPECT_EQ(runtime.App().screenWidth, 540);
    EXPECT_EQ(runtime.App().screenHeight, 960);
    EXPECT_EQ(window.SafeArea(), Rect(0, 30, 540, 900));

    // Clipping moves the edges and not just the size: left goes from -10 to 0, right from 690 to
    // 600, and the far y edge from 2050 to 1000, which leaves a height of 950.
    PollAndFrame({ResizeEvent{{600, 1000}, Rect(-10, 50, 700, 2000)}});
    EXPECT_EQ(window.SafeArea(), Rect(0, 50, 600, 950)) << "clipped to the screen";

    struct Case {
        const char* name;
        ResizeEvent event;
        const char* error;
        Vector2 size;
        Rect safe;
    };
    // The cases share one window, so their order matters. The first two are ignored and keep the
    // 600 by 1000 set above, while the last two accept the new size and replace only the safe area
    // with the whole screen.
    const Case cases[] = {
        {"a minimised window of no size", {{0, 0}, {}}, "0 x 0 pixels is ignored", {600, 1000}, {0, 50, 600, 950}},
        {"a size that is not a number", {{NaN, 10}, {}}, "is ignored", {600, 1000}, {0, 50, 600, 950}},
        {"a safe area off the screen", {{400, 800}, {500, 0, 100, 100}}, "the whole screen is safe", {400, 800}, {0, 0, 400, 800}},
        {"a safe area that is not a number", {{400, 800}, {0, NaN, 10, 10}}, "the whole screen is safe", {400, 800}, {0, 0, 400, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PollAndFrame({c.event});
        ExpectErrors(1, c.error);
        EXPECT_EQ(window.ScreenSize(), c.size);
        EXPECT_EQ(runtime.App().screenWidth, c.size.x);
        EXPECT_EQ(window.SafeArea(), c.safe);
    }
}

TEST_F(WindowBackendTest, PresentAsksForAVerticalSyncItCanHonour) {
    // -1 means that nothing has been presented yet.
    EXPECT_EQ(headless.LastVSyncCount(), -1);
    // Each request reaches the backend even when its count is out of range. Only the last one is
    // visible here, -2 raised to 0; the upper limit shows below, where 9 arrives as 4.
    for (int asked : {1, 0, 9, -2}) window.Present(asked);
    EXPECT_EQ(headless.Presents(), 4);
    EXPECT_EQ(headless.LastVSyncCount(), 0);
    const long polls = headless.Polls();
    window.PollEvents();
    EXPECT_EQ(headless.Polls(), polls + 1);

    // The checks stand in front of every back end.
    auto owned = std::make_unique<ScriptedWindow>();
    // Taken before the move, because owned is empty once Use has the window.
    ScriptedWindow& scripted = *owned;
    WindowBackend::Use(std::move(owned));
    ASSERT_EQ(&WindowBackend::Current(), &scripted);
    EXPECT_EQ(HeadlessWindow::Active(), nullptr);
    WindowBackend::Current().Present(9);
    EXPECT_EQ(scripted.presented, (std::vector<int>{4}));
    // Two blurs go in and the probe hears one, so repeats are dropped for this backend too.
    scripted.next = {FocusEvent{false}, FocusEvent{false}};
    WindowBackend::Current().PollEvents();
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"blur"}));
    // Null brings back a headless backend, which the next line finds active.
    WindowBackend::Use(nullptr);
    EXPECT_NE(HeadlessWindow::Active(), nullptr);
}

}  // namespace
