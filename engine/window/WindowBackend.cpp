/*
 * Turns a batch of reported window events into runtime state and notifications. PollEvents has the
 * back end append to a local vector and passes the events in order to Apply, which compares focus,
 * pause, quit and button events with the stored flags and drops repeats. What is left goes to the
 * input layer, the runtime's focus and pause notices, or ApplicationState. Each flag is updated
 * before the outside call it guards, so code that polls again from inside a notice already meets
 * the new state.
 */
#include "engine/window/WindowBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/BackendSlot.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/text/NumberText.h"
#include "engine/window/HeadlessWindow.h"

namespace engine {
namespace {

using Slot = BackendSlot<WindowBackend, HeadlessWindow>;

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

WindowBackend& WindowBackend::Current() { return Runtime::Current().Service<Slot>().Get(); }

void WindowBackend::Use(std::unique_ptr<WindowBackend> backend) { Runtime::Current().Service<Slot>().Use(std::move(backend)); }

WindowBackend::WindowBackend() {
    const ApplicationState& app = Runtime::Current().App();
    _screenSize = Vector2(app.screenWidth, app.screenHeight);
    _safeArea = Rect(Vector2(), _screenSize);
}

// Scales each axis by screen over window size and flips y. In a 540 x 960 window showing a 1080 x
// 1920 screen, the window point (0, 0) becomes (0.5 * 2, 959.5 * 2) = (1, 1919), just inside the
// top-left corner.
Vector2 WindowBackend::ScreenPointFromWindow(Vector2 windowPoint, Vector2 windowSize, Vector2 screenSize) {
    // Written as a negated "greater than" so that a NaN size is turned away together with zero and
    // negative ones, before the divisions.
    if (!(windowSize.x > 0) || !(windowSize.y > 0)) return {};
    // The centre of the pixel: the top row and the left column land inside the screen.
    return {(windowPoint.x + 0.5f) * screenSize.x / windowSize.x,
            (windowSize.y - windowPoint.y - 0.5f) * screenSize.y / windowSize.y};
}

void WindowBackend::PollEvents() {
    // Taken out first: a component told of focus or pause may poll again.
    std::vector<WindowEvent> events;
    events.swap(_events);
    OnPollEvents(events);
    for (const WindowEvent& event : events) Apply(event);
    events.clear();
    if (_events.empty()) _events.swap(events);  // keeps the storage for the next poll
}

void WindowBackend::Apply(const WindowEvent& event) {
    Runtime& runtime = Runtime::Current();
    if (const auto* pointer = std::get_if<PointerEvent>(&event)) {
        // Tested before any flag changes, so an ignored event leaves both the button state and the
        // last pointer position as they were.
        if (!Finite(pointer->position)) {
            LogError("Window: a pointer event at a position that is not a finite number is ignored");
            return;
        }
        InputEventType type = InputEventType::MouseMove;
        if (pointer->kind == PointerEvent::Kind::PrimaryDown) {
            // A second press without a release between them is dropped, as is a release without a
            // press, so the posted MouseDown and MouseUp events alternate.
            if (_pointerDown) return;
            _pointerDown = true;
            type = InputEventType::MouseDown;
        } else if (pointer->kind == PointerEvent::Kind::PrimaryUp) {
            if (!_pointerDown) return;
            _pointerDown = false;
            type = InputEventType::MouseUp;
        }
        _pointer = pointer->position;
        Input::Current().Post({type, 0, _pointer});
    } else if (const auto* focus = std::get_if<FocusEvent>(&event)) {
        if (focus->focused == _focused) return;
        _focused = focus->focused;
        // An unfocused window hears no button release.
        if (!_focused && _pointerDown) Apply(PointerEvent{PointerEvent::Kind::PrimaryUp, _pointer});
        // A held button has been released by now, so its MouseUp is posted before the components
        // hear that the focus went.
        runtime.NotifyFocus(_focused);
    } else if (const auto* pause = std::get_if<PauseEvent>(&event)) {
        if (pause->paused == _paused) return;
        _paused = pause->paused;
        runtime.NotifyPause(_paused);
    } else if (std::holds_alternative<QuitEvent>(event)) {
        if (_quitAsked) return;
        _quitAsked = true;
        runtime.App().quitRequested = true;
    } else if (const auto* resize = std::get_if<ResizeEvent>(&event)) {
        Resize(*resize);
    }
}

void WindowBackend::Resize(const ResizeEvent& event) {
    // The finite test is needed beside the comparisons: NaN < 1 is false, and infinity is not
    // below 1 either.
    if (!Finite(event.screenSize) || event.screenSize.x < 1 || event.screenSize.y < 1) {
        LogError("Window: a screen size of " + ToInvariantString(event.screenSize.x) + " x " +
                 ToInvariantString(event.screenSize.y) + " pixels is ignored; the screen stays " +
                 ToInvariantString(_screenSize.x) + " x " + ToInvariantString(_screenSize.y));
        return;
    }
    // Stored before the safe area is judged, so a bad safe area does not hold back a good new
    // size.
    _screenSize = event.screenSize;
    ApplicationState& app = Runtime::Current().App();
    app.screenWidth = _screenSize.x;
    app.screenHeight = _screenSize.y;
    const Rect screen(Vector2(), _screenSize);
    const Rect& safe = event.safeArea;
    if (std::isfinite(safe.x) && std::isfinite(safe.y) && std::isfinite(safe.width) && std::isfinite(safe.height)) {
        // On a 1080 x 1920 screen, a safe area at (-20, 100) of 1200 x 1900 has its far corner at
        // (1180, 2000) and is cut to (0, 100) with 1080 x 1820.
        const Rect clipped = Rect::MinMax(std::max(safe.XMin(), 0.0f), std::max(safe.YMin(), 0.0f),
                                          std::min(safe.XMax(), screen.XMax()), std::min(safe.YMax(), screen.YMax()));
        // An area wholly outside the screen comes out with its edges crossed, so a width or height
        // that is not positive means nothing is left.
        if (clipped.width > 0 && clipped.height > 0) {
            _safeArea = clipped;
            return;
        }
    }
    LogError("Window: the safe area (" + ToInvariantString(safe.x) + ", " + ToInvariantString(safe.y) + ", " +
             ToInvariantString(safe.width) + " x " + ToInvariantString(safe.height) +
             ") is not finite or leaves nothing of the screen; the whole screen is safe");
    _safeArea = screen;
}

FrameInfo WindowBackend::FrameSize() const {
    // Resize refuses sizes below 1, but the constructor copies the runtime's size unchecked, so
    // the lower bound still matters here.
    return {std::max(1, static_cast<int>(std::lround(_screenSize.x))), std::max(1, static_cast<int>(std::lround(_screenSize.y)))};
}

void WindowBackend::Present(int vSyncCount) { OnPresent(std::clamp(vSyncCount, 0, 4)); }

}  // namespace engine
