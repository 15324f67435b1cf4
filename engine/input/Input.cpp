/*
 * Turns posted input events into one report per frame: a list of touches and a single pointer.
 * Events wait in _pending until the frame hook runs Sample, which drops contacts whose end was
 * reported, pumps the sources, applies the events to _contacts and builds the report from those.
 * An event that cannot be applied yet goes back to the front of the queue, and later events of the
 * same finger wait behind it. This way a quick tap still shows its beginning and its end in
 * separate frames.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Cancelled: return "Cancelled";
    }
    return "?";
}

const char* InputEventTypeName(InputEventType type) {
    switch (type) {
        case InputEventType::FingerDown: return "FingerDown";
        case InputEventType::FingerMove: return "FingerMove";
        case InputEventType::FingerUp: return "FingerUp";
        case InputEventType::FingerCancel: return "FingerCancel";
        case InputEventType::MouseDown: return "MouseDown";
        case InputEventType::MouseUp: return "MouseUp";
        case InputEventType::MouseMove: return "MouseMove";
    }
    return "?";
}

// The hook captures this layer: both belong to the runtime, and frames stop before its
// services are destroyed.
Input::Input() {
    Runtime::Current().SetFrameHook(FrameSlot::InputSampling, [this] { Sample(); });
}

Input& Input::Current() { return Runtime::Current().Service<Input>(); }

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        LogError("Input: touch index " + std::to_string(index) + " is out of range (" + std::to_string(TouchCount()) +
                 " touches this frame)");
        return Touch{};
    }
    return _touches[static_cast<std::size_t>(index)];
}

// Only queues the event; contacts change when Sample applies it. Finger ids of mouse events are
// not checked because Apply uses MouseFingerId for them.
void Input::Post(const InputEvent& event) {
    const bool isFinger = event.type == InputEventType::FingerDown || event.type == InputEventType::FingerMove ||
                          event.type == InputEventType::FingerUp || event.type == InputEventType::FingerCancel;
    if (isFinger && event.fingerId < 0) {
        LogError(std::string("Input: ") + InputEventTypeName(event.type) + " with the negative finger id " +
                 std::to_string(event.fingerId) + " is ignored (finger ids start at 0)");
        return;
    }
    if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) {
        LogError(std::string("Input: ") + InputEventTypeName(event.type) + " at a position that is not a finite number is ignored");
        return;
    }
    _pending.push_back(event);
}

void Input::AddSource(std::shared_ptr<IInputSource> source) {
    if (source) _sources.push_back(std::move(source));
}

void Input::RemoveSource(const IInputSource* source) {
    std::erase_if(_sources, [source](const std::shared_ptr<IInputSource>& entry) { return entry.get() == source; });
}

void Input::Sample() {
    // Contacts whose end went out in the last report leave now, before events are applied, so a
    // waiting down of the same finger finds no old contact and can start a new one.
    std::erase_if(_contacts, [](const Contact& contact) { return contact.releaseReported; });
    // A copy: a source may remove itself while it pumps.
    const std::vector<std::shared_ptr<IInputSource>> sources = _sources;
    for (const auto& source : sources) source->Pump(*this);

    // Swapped after the pumps, so what the sources have just posted is applied in this same frame.
    _applying.swap(_pending);
    _pending.clear();
    // A finger is held back for one sample at a time; its waiting events are tried again from the
    // start in the next.
    _deferredFingers.clear();
    std::vector<InputEvent> deferred;
    for (const InputEvent& event : _applying)
        if (!Apply(event)) deferred.push_back(event);
    _applying.clear();
    // Waiting events go before anything posted from now on.
    _pending.insert(_pending.begin(), deferred.begin(), deferred.end());

    // Runs after the events and before the report, so a touch cancelled here is already cancelled
    // when its phase is chosen.
    ApplyMultiTouchSwitch();
    BuildReport();
}

// There is at most one mouse contact, so its id is not compared, and a finger with the same id
// cannot be taken for it. The result points into _contacts and is valid only until that list
// changes.
Input::Contact* Input::FindContact(int fingerId, bool fromMouse) {
    for (Contact& contact : _contacts)
        if (contact.fromMouse == fromMouse && (fromMouse || contact.fingerId == fingerId)) return &contact;
    return nullptr;
}

bool Input::IsIgnored(int fingerId) const {
    return std::find(_ignoredFingers.begin(), _ignoredFingers.end(), fingerId) != _ignoredFingers.end();
}

void Input::Forget(int fingerId) { std::erase(_ignoredFingers, fingerId); }

// One touch still down settles the answer at once; Lifting is returned only when every remaining
// touch is on its way out with its end not yet reported. A mouse press that is no touch does not
// count.
Input::TouchesDown Input::OtherTouches() const {
    TouchesDown result = TouchesDown::None;
    for (const Contact& contact : _contacts) {
        if (!contact.isTouch || contact.releaseReported) continue;
        if (!contact.released && !contact.cancelled) return TouchesDown::Down;
        result = TouchesDown::Lifting;
    }
    return result;
}

// Returns false only when the event must wait for a later frame. Ignored events return true,
// because they are used up.
bool Input::Apply(const InputEvent& event) {
    const bool fromMouse = event.type == InputEventType::MouseDown || event.type == InputEventType::MouseUp ||
                           event.type == InputEventType::MouseMove;
    const int key = fromMouse ? MouseFingerId : event.fingerId;
    auto defer = [&] {
        if (std::find(_deferredFingers.begin(), _deferredFingers.end(), key) == _deferredFingers.end())
            _deferredFingers.push_back(key);
        return false;
    };
    // Keeps each finger's events in order. For down, up, down, up posted in one frame, the second
    // down waits for the first contact to go, and the second up must wait with it. The four frames
    // then report Began, Ended, Began, Ended.
    if (std::find(_deferredFingers.begin(), _deferredFingers.end(), key) != _deferredFingers.end()) return defer();
    if (fromMouse) {
        // Kept apart from the contact because the mouse also moves the pointer with no button
        // held. An event that was held back above does not count until it is applied.
        _mousePosition = event.position;
        _mouseReported = true;
    }
    // An ignored finger stays ignored up to and including its up or cancel, so its next down is
    // judged afresh.
    if (!fromMouse && IsIgnored(key)) {
        if (event.type == InputEventType::FingerUp || event.type == InputEventType::FingerCancel) Forget(key);
        return true;
    }

    Contact* contact = FindContact(key, fromMouse);
    const bool down = contact != nullptr && !contact->released && !contact->cancelled;
    switch (event.type) {
        case InputEventType::FingerDown:
        case InputEventType::MouseDown: {
            if (down) {
                if (!fromMouse)
                    LogError("Input: finger " + std::to_string(key) + " went down while it was down; the second down is ignored");
                return true;
            }
            if (contact != nullptr) return defer();  // its up is still to be reported
            bool isTouch = !fromMouse || _mouseAsTouch;
            if (isTouch && !Runtime::Current().App().multiTouchEnabled) {
                const TouchesDown others = OtherTouches();
                if (others == TouchesDown::Down) {
                    if (!fromMouse) {
                        // Remembering the finger swallows the rest of this press, even if the
                        // first finger lifts or multi-touch is switched on meanwhile.
                        _ignoredFingers.push_back(key);
                        return true;
                    }
                    isTouch = false;  // the button still drives the pointer
                } else if (others == TouchesDown::Lifting) {
                    return defer();  // one touch at a time: after that one has reported its end
                }
            }
            // Touches that are ending count too, since they still take a place in this frame's
            // report; that keeps the report within MaxTouches.
            const auto touches = std::count_if(_contacts.begin(), _contacts.end(), [](const Contact& c) { return c.isTouch; });
            if (isTouch && static_cast<std::size_t>(touches) >= MaxTouches) {
                LogError("Input: more than " + std::to_string(MaxTouches) + " fingers down; finger " + std::to_string(key) + " is ignored");
                if (!fromMouse) _ignoredFingers.push_back(key);
                return true;
            }
            _contacts.push_back(Contact{.fingerId = key, .position = event.position, .fromMouse = fromMouse, .isTouch = isTouch});
            return true;
        }
        case InputEventType::FingerMove:
        case InputEventType::MouseMove:
            // Several moves in one frame overwrite each other, so only the last position is
            // reported. Moves after the up, or without a press, leave the contacts alone.
            if (down) contact->position = event.position;
            return true;
        case InputEventType::FingerUp:
        case InputEventType::MouseUp:
            if (down) {
                contact->position = event.position;
                // Only marked here: the contact has to stay in the list until BuildReport has
                // reported its end.
                contact->released = true;
            }
            return true;
        case InputEventType::FingerCancel:
            if (down) contact->cancelled = true;
            return true;
    }
    return true;
}

// Matters when multi-touch is switched off while several fingers are down: the earliest touch in
// the list is kept and the later ones still down are cancelled. Contacts are added at the end, so
// list order is the order of the presses.
void Input::ApplyMultiTouchSwitch() {
    if (Runtime::Current().App().multiTouchEnabled) return;
    bool first = true;
    for (Contact& contact : _contacts) {
        if (!contact.isTouch) continue;
        if (!first && !contact.released && !contact.cancelled) contact.cancelled = true;
        first = false;
    }
}

void Input::BuildReport() {
    _touches.clear();
    bool mouseHeld = false;
    for (Contact& contact : _contacts) {
        TouchPhase phase;
        // Began comes first whatever else has happened to the contact. One that went down and up
        // in the same frame is Began now and Ended in the next report, because its release is
        // looked at only then.
        if (!contact.beganReported) {
            phase = TouchPhase::Began;
            contact.beganReported = true;
        } else if (contact.cancelled) {
            phase = TouchPhase::Cancelled;
            contact.releaseReported = true;
        } else if (contact.released) {
            phase = TouchPhase::Ended;
            contact.releaseReported = true;
        } else {
            // Compared with the last reported position, so a finger that moved and came back
            // within one frame is Stationary.
            phase = contact.position == contact.reportedPosition ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        contact.reportedPosition = contact.position;
        // Covers a mouse press that is not a touch, which never appears in _touches but still
        // holds the pointer down.
        if (contact.fromMouse && !contact.releaseReported) mouseHeld = true;
        if (contact.isTouch) _touches.push_back(Touch{contact.fingerId, contact.position, phase});
    }

    const Touch* firstDown = nullptr;
    for (const Touch& touch : _touches)
        if (!touch.IsReleased()) {
            firstDown = &touch;
            break;
        }
    const bool held = mouseHeld || firstDown != nullptr;
    // Both changes are found by comparing with the last frame, so they must be set before held is
    // overwritten. When one finger lifts while another stays down, the pointer stays held and
    // neither is set.
    _pointer.wentDown = held && !_pointer.held;
    _pointer.wentUp = !held && _pointer.held;
    _pointer.held = held;
    // A touch still down decides the position, then one that is ending, so the frame of the
    // release has the place of the lift. The mouse comes last, and with no news at all the pointer
    // stays where it was.
    if (firstDown != nullptr) {
        _pointer.position = firstDown->position;
    } else if (!_touches.empty()) {
        _pointer.position = _touches.front().position;
    } else if (_mouseReported) {
        _pointer.position = _mousePosition;
    }
    // Cleared each frame so that an old mouse position cannot pull the pointer back once the
    // touches are gone.
    _mouseReported = false;
}

}  // namespace engine
