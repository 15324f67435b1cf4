/*
 * Runs one start-up step from request to completion. TryLoad waits for the listed steps, stamps
 * the start time and calls the virtual Load; the base Load ends in FinishLoading, which records
 * the duration, completes the task that dependent steps wait on and then raises OnLoaded.
 */
#include "framework/loading/GameInitializeEntityBase.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Runtime.h"
#include "engine/text/NumberText.h"
#include "engine/text/TextFormat.h"

namespace GameLoading {

ENGINE_REGISTER(GameInitializeEntityBase);

float RealNow() { return static_cast<float>(engine::Runtime::Current().GetTime().RealtimeSinceStartup()); }

void GameInitializeEntityBase::DeclareFields(engine::FieldList<GameInitializeEntityBase>& fields) {
    fields.Add("_weight", &GameInitializeEntityBase::_weight)
        .Add("_name", &GameInitializeEntityBase::_name)
        .Add("_awaitEntities", &GameInitializeEntityBase::_awaitEntities);
}

std::string GameInitializeEntityBase::ToString() const {
    return engine::Format("{0}.\tWeight:{1}. Time: {2}", LoadingInfo(), engine::ToInvariantString(_weight),
                          engine::ToFixed(_loadingTime, 5));
}

engine::Task<> GameInitializeEntityBase::TryLoad() {
    // Listed twice (or in both entry points): the step still runs once.
    if (_tryLoadStarted) co_return;
    _tryLoadStarted = true;
    // The wait can outlast this asset, so the handle is checked after each resume. The list is
    // copied so that the loop does not read a member across a suspension.
    const engine::Ref<GameInitializeEntityBase> self(this);
    const auto awaitList = _awaitEntities;
    for (const auto& awaited : awaitList) {
        GameInitializeEntityBase* step = awaited.Get();
        if (step == nullptr || step->IsFinished()) continue;
        co_await step->EntityTask();
        if (!self) co_return;
    }
    // Taken after the waits, so the logged time leaves them out.
    _startLoadingTime = RealNow();
    Load();
}

void GameInitializeEntityBase::StartLoading() { _startLoadingTime = RealNow(); }

engine::Task<> GameInitializeEntityBase::Load() {
    FinishLoading();
    return engine::CompletedTask();
}

void GameInitializeEntityBase::FinishLoading() {
    // A repeated call must neither overwrite the measured time nor complete the task again.
    if (_entityTask.IsSet()) return;
    _loadingTime = RealNow() - _startLoadingTime;
    _entityTask.SetResult();
    OnLoaded.RaiseOnce(this);
}

}  // namespace GameLoading
