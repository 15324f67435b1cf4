/*
 * Turns each engine callback into the matching event, so code that is not a component can join the
 * frame by subscribing. An event without handlers is not raised, and the pause flag is passed on
 * unchanged.
 */
#include "framework/managers/MainGameMonoBehavour.h"

ENGINE_REGISTER(MainGameMonoBehavour);

void MainGameMonoBehavour::Update() {
    if (UpdateEvent.HasHandlers()) UpdateEvent.Raise();
}

void MainGameMonoBehavour::FixedUpdate() {
    if (FixedUpdateEvent.HasHandlers()) FixedUpdateEvent.Raise();
}

void MainGameMonoBehavour::LateUpdate() {
    if (LateUpdateEvent.HasHandlers()) LateUpdateEvent.Raise();
}

void MainGameMonoBehavour::OnApplicationPause(bool paused) {
    if (ApplicationPauseEvent.HasHandlers()) ApplicationPauseEvent.Raise(paused);
}

void MainGameMonoBehavour::OnApplicationQuit() {
    if (ApplicationQuitEvent.HasHandlers()) ApplicationQuitEvent.Raise();
}
