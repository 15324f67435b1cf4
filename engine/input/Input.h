#pragma once
// The input layer of one runtime: the touch list and the primary pointer of the current frame.
// Back ends and scripts post InputEvents (or are asked for them as IInputSources); the layer
// applies them once per frame at the FrameStart hook, so everything after that point in the
// frame (physics steps, interface dispatch, updates) reads the same touches.
// Rules:
// - A finger reports one phase per frame. One that goes down and up between two frames reports
//   Began in one frame and Ended in the next, so no press is lost; a down of a finger whose up
//   is still to be reported waits for the frame after.
// - Multi-touch off (ApplicationState::multiTouchEnabled): a finger that goes down while
//   another touch is down is ignored for its whole life (one that goes down as the other lifts
//   waits for the next frame); switching it off with several fingers down reports the extra
//   ones Cancelled once.
// - Mouse as touch (on by default): the primary mouse button is also a touch with the fixed
//   finger id MouseFingerId, its phases following the button; a change of the switch applies
//   from the next press.
// - The primary pointer is held while the mouse button or any touch is down; its position is
//   the first touch that is down, else the first touch, else where the mouse last went (it
//   stays where it was when nothing moves).
// Moves and ups of fingers that are not down are ignored (a back end may report a finger that
// lifted a moment ago); a second down of a finger that is down is an error line. Main thread.
#include <memory>
#include <span>
#include <vector>

#include "engine/input/IInputSource.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

struct PointerState {
    bool wentDown = false;  // this frame
    bool held = false;
    bool wentUp = false;  // this frame
    Vector2 position;
};

class Input {
public:
    static constexpr int MouseFingerId = -1;
    // More fingers down at once than this are ignored with an error line.
    static constexpr std::size_t MaxTouches = 32;

    // Hooks into the current runtime's frame; made once per runtime through Current().
    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    static Input& Current();

    std::span<const Touch> Touches() const { return _touches; }
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // Out of range: one error line and a Cancelled touch at the origin.
    Touch GetTouch(int index) const;
    const PointerState& Pointer() const { return _pointer; }

    bool MouseAsTouch() const { return _mouseAsTouch; }
    void SetMouseAsTouch(bool mouseAsTouch) { _mouseAsTouch = mouseAsTouch; }

    // Applied at the next sample, in posting order.
    void Post(const InputEvent& event);
    void AddSource(std::shared_ptr<IInputSource> source);
    void RemoveSource(const IInputSource* source);

    // The FrameStart hook: asks the sources, applies the posted events, builds this frame's
    // touches and pointer.
    void Sample();

private:
    struct Contact {
        int fingerId = 0;
        Vector2 position;
        Vector2 reportedPosition;
        bool fromMouse = false;
        bool isTouch = true;  // false for the mouse while mouse-as-touch was off at its press
        bool beganReported = false;
        bool released = false;
        bool cancelled = false;
        bool releaseReported = false;
    };

    // False when the event has to wait for the next sample.
    bool Apply(const InputEvent& event);
    Contact* FindContact(int fingerId, bool fromMouse);
    bool IsIgnored(int fingerId) const;
    void Forget(int fingerId);
    enum class TouchesDown { None, Lifting, Down };
    TouchesDown OtherTouches() const;
    void ApplyMultiTouchSwitch();
    void BuildReport();

    std::vector<std::shared_ptr<IInputSource>> _sources;
    std::vector<InputEvent> _pending;
    std::vector<InputEvent> _applying;
    std::vector<Contact> _contacts;
    std::vector<int> _ignoredFingers;
    std::vector<int> _deferredFingers;
    std::vector<Touch> _touches;
    PointerState _pointer;
    Vector2 _mousePosition;
    bool _mouseReported = false;  // a mouse event was applied in this sample
    bool _mouseAsTouch = true;
};

}  // namespace engine
