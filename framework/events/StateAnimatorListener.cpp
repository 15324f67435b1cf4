/*
 * Sends a bus key when an animator state is left.
 */
#include "framework/events/StateAnimatorListener.h"

#include "engine/core/FieldCodec.h"
#include "framework/events/EventsManager.h"

ENGINE_REGISTER(StateAnimatorListener);

void StateAnimatorListener::DeclareFields(engine::FieldList<StateAnimatorListener>& fields) {
    fields.Add("exitKey", &StateAnimatorListener::exitKey);
}

void StateAnimatorListener::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    // A copy, since a bus handler may destroy this behaviour, and exitKey with it, during the
    // send.
    const std::string key = exitKey;
    EventsManager::Instance().Send(key, {});
}
