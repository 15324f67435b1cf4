#pragma once
// For runs with --input: a kept-alive object that stands where the level's play area will be. It
// carries a full-screen clear image on its own canvas (with an event system), a ButtonPointerListener that
// sends "Common/Game/Down" and "Common/Game/Up" on the event bus, a touch-drag reader on those
// keys, and this tracer, which owns the reader (Initialize at its first frame, Dispose when
// destroyed) and writes each reader event as one Info line starting "Input: ", so a scripted run
// shows what the game received and in what order.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/input/CommonInputReader.h"

class InputTrace : public engine::Behaviour {
    ENGINE_CLASS(InputTrace, engine::Behaviour)

public:
    static InputTrace* Create();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<CommonInputReader> _reader;
    bool _initialized = false;
};
