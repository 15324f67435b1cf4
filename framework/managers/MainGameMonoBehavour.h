#pragma once
// The frame hub: relays the engine's frame phases and the application's pause, resume and
// quit notifications as events, so plain objects can take part in the frame. It runs ahead of
// ordinary components in every phase, so UpdateEvent subscribers tick before component
// updates. Failures of tasks nobody awaited are logged as exceptions by the engine itself.
#include "engine/core/Event.h"
#include "framework/singletons/SingletonMonoBehaviourAutoCreate.h"

class MainGameMonoBehavour : public SingletonMonoBehaviourAutoCreate<MainGameMonoBehavour> {
    ENGINE_CLASS(MainGameMonoBehavour, SingletonMonoBehaviourAutoCreate<MainGameMonoBehavour>)

public:
    engine::Event<> UpdateEvent;
    engine::Event<> FixedUpdateEvent;
    engine::Event<> LateUpdateEvent;
    engine::Event<bool> ApplicationPauseEvent;
    engine::Event<> ApplicationQuitEvent;

    int ExecutionOrder() const override { return -1000; }
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};
