#pragma once
// Turns one finger's press, drag and release into the game's pointer-down, drag and pointer-up
// events. Presses arrive as two event-bus keys, sent in the update phase by a full-screen
// interface listener; the finger is then followed by its id through the engine's touch list,
// and a drag report is raised in every physics step while it is down (so a press seen in the
// update phase gets its first report in the next frame's physics steps).
// Owners call Initialize and Dispose, and both are counted: a reader shared by two owners stays
// subscribed until the last one disposes it. Dispose and OnPointerUp end a running drag
// whatever the fingers do, so a torn-down level or a hidden stick never leaves a drag running;
// only the bus's up key looks for the tracked finger's release, and it hands the drag over to
// another finger that stays down. Being an IEventHandler, the reader leaves the bus when it is
// destroyed. Main thread.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "framework/events/IEventHandler.h"
#include "framework/input/NewInputInfo.h"
#include "framework/singletons/Lifecycle.h"

class CommonInputReader : public engine::Behaviour, public IEventHandler, public IFullInititable {
    ENGINE_CLASS(CommonInputReader, engine::Behaviour)

public:
    struct InputReaderState {
        // The smoothed previous position.
        engine::Vector2 PrevMousePosition;
        // The press point.
        engine::Vector2 SourceInputPosition;
        bool IsDrag = false;
        engine::Vector2 PrevDirection;
        int TouchId = 0;

        void ApplyData(const InputReaderState& otherState);
    };

    static void DeclareFields(engine::FieldList<CommonInputReader>& fields);

    engine::Event<NewInputInfo> OnDrag;
    engine::Event<> OnPointerUpEvent;
    // The press point; raised again when the drag is handed over to another finger.
    engine::Event<engine::Vector2> OnPointerDownEvent;

    bool IsDrag() const { return _currentState.IsDrag; }
    // The engine's primary pointer is held.
    bool IsPressed() const;
    // The last read position of the tracked finger.
    engine::Vector2 MousePosition() const { return _mousePosition; }

    void OnEvent(const std::string& eventKey, const EventParameters& pars) override;
    void Initialize() override;
    void Dispose() override;

    // Ends a running drag at once (no hand-over).
    void OnPointerUp();
    void RememberState() { _savedState.ApplyData(_currentState); }
    void ApplyState() { _currentState.ApplyData(_savedState); }

    // The drag report.
    void FixedUpdate() override;

private:
    void HandlePointerDown();
    void HandlePointerUp();
    void FinishDrag();
    void ApplyTouch(int fingerId);
    // Reads the tracked finger's position; hands the drag over to the last touch when the
    // tracked finger is gone.
    void RefreshPosition();
    bool ReadTrackedPosition();
    std::string Where() const;

    std::string _downEventKey;
    std::string _upEventKey;
    float _coefficientOfConvergence = 0.0125f;
    bool _shouldCalculateDragging = true;
    bool _useOnlyOneTap = true;

    InputReaderState _currentState;
    InputReaderState _savedState;
    engine::Vector2 _mousePosition;
    int _owners = 0;
};
