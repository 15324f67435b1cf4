#pragma once
// The window of a runtime and what it reports, taken between frames by PollEvents: the
// primary mouse button and the pointer (posted to the input layer, where the button is the
// touch of one finger), the window's focus, the application's pause (the window hidden or
// minimised) and quit (the window closed), the screen size and the safe area. Present shows a
// finished frame, waiting for the vertical sync as asked. Positions are screen pixels with the
// origin at the bottom-left and y up; a back end converts its own (ScreenPointFromWindow).
// PollEvents keeps the reports sound whatever a back end says: focus and pause reach the
// components only when they change; losing the focus with the button down releases it where
// the pointer was (no finger stays down for ever); a close sets ApplicationState::quitRequested
// once, and the executable, stopping, delivers pause(true) and quit; a screen size below 1 x 1
// or not finite is one error line and keeps the last size; a safe area is clipped to the screen
// (none left, or not finite: the whole screen). Current() is the runtime's back end: the
// headless one unless the executable chose another with Use() before the first frame. Main thread only.
#include <memory>
#include <variant>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/window/FrameInfo.h"

namespace engine {

struct PointerEvent {
    enum class Kind { PrimaryDown, PrimaryUp, Move };
    Kind kind = Kind::Move;
    Vector2 position;  // screen pixels
};
struct FocusEvent {
    bool focused = true;
};
struct PauseEvent {
    bool paused = false;
};
struct QuitEvent {};
struct ResizeEvent {
    Vector2 screenSize;  // pixels
    Rect safeArea;       // in screen pixels
};
using WindowEvent = std::variant<PointerEvent, FocusEvent, PauseEvent, QuitEvent, ResizeEvent>;

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    static WindowBackend& Current();
    // Null goes back to the headless implementation.
    static void Use(std::unique_ptr<WindowBackend> backend);

    // Between frames: takes and applies what happened since the last poll, in order.
    void PollEvents();
    // As last reported; until then the runtime's screen size, all of it safe.
    Vector2 ScreenSize() const { return _screenSize; }
    Rect SafeArea() const { return _safeArea; }
    bool Focused() const { return _focused; }
    bool Paused() const { return _paused; }
    // A vertical-sync count outside 0..4 is taken as the nearest of them.
    void Present(int vSyncCount);
    // The size in pixels frames are drawn at: the window's drawable area (the screen size,
    // rounded, without a window). At least 1 x 1.
    virtual FrameInfo FrameSize() const;

    // A point in window pixels (origin top-left, y down) in a window of the given size, as
    // screen pixels of the given screen size (origin bottom-left, y up). Points outside the
    // window (a drag that left it) map outside the screen the same way; a window of no size
    // gives the origin.
    static Vector2 ScreenPointFromWindow(Vector2 windowPoint, Vector2 windowSize, Vector2 screenSize);

protected:
    // Reads the runtime's screen size: make it within a runtime.
    WindowBackend();
    // Appends what happened since the last call, in order.
    virtual void OnPollEvents(std::vector<WindowEvent>& events) = 0;
    virtual void OnPresent(int vSyncCount) = 0;

private:
    void Apply(const WindowEvent& event);
    void Resize(const ResizeEvent& event);

    std::vector<WindowEvent> _events;
    Vector2 _screenSize;
    Rect _safeArea;
    Vector2 _pointer;
    bool _pointerDown = false;
    bool _focused = true;
    bool _paused = false;
    bool _quitAsked = false;
};

}  // namespace engine
