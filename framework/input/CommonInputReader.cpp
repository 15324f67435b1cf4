/*
 * Two bus keys drive one drag whose state lives in _currentState. The down key starts it through
 * ApplyTouch, FixedUpdate follows the finger and reports, and the up key ends it through
 * FinishDrag or passes it to another finger. ApplyTouch and FinishDrag both change the state
 * before they raise their event, so a listener that calls back into the reader meets the new
 * state.
 */
#include "framework/input/CommonInputReader.h"

#include <cmath>
#include <span>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/input/Input.h"
#include "framework/events/EventsManager.h"

ENGINE_REGISTER(CommonInputReader);

void CommonInputReader::DeclareFields(engine::FieldList<CommonInputReader>& fields) {
    fields.Add("_downEventKey", &CommonInputReader::_downEventKey)
        .Add("_upEventKey", &CommonInputReader::_upEventKey)
        .Add("_coefficientOfConvergence", &CommonInputReader::_coefficientOfConvergence)
        .Add("_shouldCalculateDragging", &CommonInputReader::_shouldCalculateDragging)
        .Add("_useOnlyOneTap", &CommonInputReader::_useOnlyOneTap);
}

// Copies the drag state without raising an event. The reader's _mousePosition is not part of the
// state, so it keeps the last read position after a restore.
void CommonInputReader::InputReaderState::ApplyData(const InputReaderState& otherState) {
    PrevMousePosition = otherState.PrevMousePosition;
    SourceInputPosition = otherState.SourceInputPosition;
    IsDrag = otherState.IsDrag;
    PrevDirection = otherState.PrevDirection;
    TouchId = otherState.TouchId;
}

bool CommonInputReader::IsPressed() const { return engine::Input::Current().Pointer().held; }

std::string CommonInputReader::Where() const {
    return GetGameObject() != nullptr ? "CommonInputReader on '" + GetGameObject()->GetName() + "'" : "CommonInputReader";
}

void CommonInputReader::Initialize() {
    // Only the step from 0 to 1 owners touches the bus. Later owners just raise the count, so each
    // Initialize needs its own Dispose.
    if (++_owners == 1) {
        if (_downEventKey.empty() || _upEventKey.empty())
            engine::LogError(Where() + " has an empty down or up key; it will not see those presses");
        else if (_downEventKey == _upEventKey)
            engine::LogError(Where() + " has the same key '" + _downEventKey + "' for down and up; it is read as the down key");
        EventsManager& bus = EventsManager::Instance();
        bus.Subscribe(_downEventKey, this);
        // With equal keys there is one subscription, and Dispose mirrors the test so that it
        // removes exactly what was added.
        if (_upEventKey != _downEventKey) bus.Subscribe(_upEventKey, this);
    }
    // A second owner (or one that comes back) learns of the drag that is already running.
    if (_currentState.IsDrag) OnPointerDownEvent.Raise(_currentState.SourceInputPosition);
}

void CommonInputReader::Dispose() {
    // With two owners the first call only lowers the count to 1 and leaves the drag running; the
    // second unsubscribes and ends it. A call at 0 skips the bus, so the count cannot go negative.
    if (_owners > 1) {
        --_owners;
        return;
    }
    if (_owners == 1) {
        _owners = 0;
        // No bus left means the runtime is going away and nothing can reach the reader.
        if (EventsManager::HasInstance()) {
            EventsManager& bus = EventsManager::Instance();
            bus.Unsubscribe(_downEventKey, this);
            if (_upEventKey != _downEventKey) bus.Unsubscribe(_upEventKey, this);
        }
    }
    FinishDrag();
}

void CommonInputReader::OnEvent(const std::string& eventKey, const EventParameters& /*pars*/) {
    if (eventKey == _downEventKey) {
        HandlePointerDown();
    } else if (eventKey == _upEventKey) {
        HandlePointerUp();
    }
}

void CommonInputReader::OnPointerUp() { FinishDrag(); }

void CommonInputReader::HandlePointerDown() {
    // In one-tap mode a second finger cannot take over a running drag. Without that mode the press
    // restarts the drag from the first touch in the list, with no pointer-up in between.
    if (_useOnlyOneTap && _currentState.IsDrag) return;
    const std::span<const engine::Touch> touches = engine::Input::Current().Touches();
    // No touch means a pointer the engine did not turn into one (the mouse with mouse-as-touch
    // off): there is no finger to follow, so no drag starts.
    if (touches.empty()) return;
    ApplyTouch(touches.front().fingerId);
}

void CommonInputReader::HandlePointerUp() {
    // With no drag there is nothing to end or hand over; a hand-over here would start a drag
    // from a release.
    if (!_currentState.IsDrag) return;
    if (_useOnlyOneTap) {
        const std::span<const engine::Touch> touches = engine::Input::Current().Touches();
        if (touches.empty()) return;
        bool trackedReleased = false;
        // Example: finger 0 is tracked and finger 1 is also down. When 1 lifts, the method returns
        // and the drag goes on; when 0 lifts, ApplyTouch(1) restarts the drag at finger 1's
        // position without a pointer-up event.
        for (const engine::Touch& touch : touches)
            if (touch.fingerId == _currentState.TouchId && touch.IsReleased()) {
                trackedReleased = true;
                break;
            }
        if (!trackedReleased) return;  // another finger was released
        for (const engine::Touch& touch : touches)
            if (touch.fingerId != _currentState.TouchId && !touch.IsReleased()) {
                ApplyTouch(touch.fingerId);
                return;
            }
    }
    FinishDrag();
}

void CommonInputReader::FinishDrag() {
    if (!_currentState.IsDrag) return;
    // Cleared before raising, so a listener that calls OnPointerUp or Dispose finds no drag and
    // the event is not raised twice for it.
    _currentState.IsDrag = false;
    OnPointerUpEvent.Raise();
}

void CommonInputReader::ApplyTouch(int fingerId) {
    // The id must be set first, because ReadTrackedPosition searches by it. Previous and press
    // position then both start at the finger, so the drag begins with zero offset.
    _currentState.TouchId = fingerId;
    ReadTrackedPosition();
    _currentState.PrevMousePosition = _mousePosition;
    _currentState.SourceInputPosition = _mousePosition;
    _currentState.IsDrag = true;
    OnPointerDownEvent.Raise(_currentState.SourceInputPosition);
}

bool CommonInputReader::ReadTrackedPosition() {
    for (const engine::Touch& touch : engine::Input::Current().Touches())
        if (touch.fingerId == _currentState.TouchId) {
            _mousePosition = touch.position;
            return true;
        }
    return false;
}

void CommonInputReader::RefreshPosition() {
    const std::span<const engine::Touch> touches = engine::Input::Current().Touches();
    // An empty touch list keeps the last position and the drag. The hand-over is for a list that
    // has touches but not the tracked one.
    if (touches.empty() || ReadTrackedPosition()) return;
    ApplyTouch(touches.back().fingerId);
}

void CommonInputReader::FixedUpdate() {
    if (!_shouldCalculateDragging || !_currentState.IsDrag) return;
    RefreshPosition();
    // A hand-over raised OnPointerDownEvent, whose listeners may have ended the drag.
    if (!_currentState.IsDrag) return;
    const engine::Vector2 current = _mousePosition;
    const engine::Vector2 prev = _currentState.PrevMousePosition;
    const engine::Vector2 delta = current - prev;
    // NaN or infinity counts as 0, which leaves the smoothed position where it is.
    const float k = std::isfinite(_coefficientOfConvergence) ? engine::Clamp01(_coefficientOfConvergence) : 0.0f;
    // The smoothed position covers the fraction k of the gap: from 100 towards 180 with k = 0.0125
    // it moves to 101, so a resting finger still reports a delta of 79 in the next step. This runs
    // before the handler test so that smoothing goes on with nobody listening.
    _currentState.PrevMousePosition = prev + delta * k;
    if (!OnDrag.HasHandlers()) return;
    const engine::Vector2 fullOffset = current - _currentState.SourceInputPosition;
    OnDrag.Raise(NewInputInfo{
        .MousePosition = current,
        .FrameDelta = delta.Normalized(),
        .RealDelta = delta,
        .Direction = fullOffset.Normalized(),
        .FullOffset = fullOffset,
        .Magnitude = fullOffset.Magnitude(),
    });
}
