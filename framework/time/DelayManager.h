#pragma once
// The one place where the framework waits. Every delayed callback is a routine hosted by the
// kept-alive "DelayManager" object, so waits survive scene changes and plain objects can start
// them. A started wait is owned by this object, not by its caller: it ends by running its
// callback once or by StopExecuter, and a stopped wait never runs its callback. A caller that
// may die first keeps the handle and stops it on dispose, and captures handles (engine::Ref),
// never raw pointers, in its callbacks.
// The late queue runs in this component's LateUpdate, which comes before the frame hub's
// LateUpdateEvent; callbacks queued while the queue runs wait for the next frame's late phase.
#include <functional>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/singletons/SingletonMonoBehaviourAutoCreate.h"
#include "framework/time/TimeUpdateType.h"

class DelayManager : public SingletonMonoBehaviourAutoCreate<DelayManager> {
    ENGINE_CLASS(DelayManager, SingletonMonoBehaviourAutoCreate<DelayManager>)

public:
    using Callback = std::function<void()>;

    // Ahead of the frame hub (-1000), so the late queue runs before LateUpdateEvent.
    int ExecutionOrder() const override { return -2000; }

    // Resumes in the next frame's routine phase, after its update phase.
    engine::RoutineHandle ExecuteInOneFrame(Callback callback);
    // One frame per step; with 0 or less the callback runs inside this call and the handle is empty.
    engine::RoutineHandle ExecuteInNFrames(int framesCount, Callback callback);
    // Scaled seconds: frozen while the time scale is 0.
    engine::RoutineHandle ExecuteInTime(float timeDelay, Callback callback);
    engine::RoutineHandle ExecuteInTimeUnscaled(float timeDelay, Callback callback);
    // Real seconds for Unscaled, scaled seconds for every other value.
    engine::RoutineHandle ExecuteInTime(TimeUpdateType updateType, float time, Callback callback);
    // The end of the current frame (of the next one when called between frames or from the
    // end-of-frame pass itself).
    engine::RoutineHandle ExecuteInEndOnFrame(Callback callback);
    engine::RoutineHandle ExecuteRoutine(engine::Routine routine);
    // One engine wait instruction (seconds, real seconds, end of frame, a physics step; the
    // other waits of engine::RoutineWait work too), then the callback.
    void ExecuteRoutine(engine::RoutineWait routine, Callback callback);
    // The condition is polled once per routine phase, from the next frame on, until it is true.
    void ExecuteCustomRoutine(std::function<bool()> routine, Callback callback);
    // Waits for each routine in array order; a stopped, finished or empty handle counts as
    // ended. With an empty array the callback runs inside this call; otherwise it runs in a
    // later step, and handles that have already ended cost no extra frame.
    void WaitAll(std::vector<engine::RoutineHandle> handles, Callback callback);
    // An empty or stale handle does nothing.
    void StopExecuter(engine::RoutineHandle handle);
    void ExecuteBeforeLateUpdate(Callback callback);

    void LateUpdate() override;

private:
    engine::RoutineHandle Launch(engine::Routine routine);

    std::vector<Callback> _beforeLateUpdateCallbacks;
};
