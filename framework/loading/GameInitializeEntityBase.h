#pragma once
// A start-up step: a data asset that does one piece of set-up, may wait for other steps first,
// and carries a weight that sets its share of its entry point's progress. TryLoad waits for
// the await list (resuming on the main thread in a later frame), then calls Load() without
// waiting for it; a step finishes only when its Load() reaches the base Load(). Steps have no
// time-outs. A step runs once per run.
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"

namespace GameLoading {

class GameInitializeEntityBase : public engine::Asset {
    ENGINE_CLASS_IN("GameLoading", GameInitializeEntityBase, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<GameInitializeEntityBase>& fields);

    // Raised once when the step has finished, then cleared.
    engine::Event<GameInitializeEntityBase*> OnLoaded;

    float Weight() const { return _weight; }
    float LoadingTime() const { return _loadingTime; }
    bool IsFinished() const { return _entityTask.IsSet(); }
    bool HasStarted() const { return _tryLoadStarted; }
    const std::vector<engine::Ref<GameInitializeEntityBase>>& AwaitEntities() const { return _awaitEntities; }
    // The completion signal; steps on an await list wait on it.
    engine::Task<> EntityTask() const { return _entityTask.GetTask(); }

    // "{0}.\tWeight:{1}. Time: {2}" with LoadingInfo, the weight and the time with five decimals.
    virtual std::string ToString() const;
    // The name shown in the start-up log.
    virtual std::string LoadingInfo() const { return _name; }

    engine::Task<> TryLoad();
    void StartLoading();

protected:
    // The base finishes the step at once; subclasses do their work first, then call it.
    virtual engine::Task<> Load();
    void FinishLoading();

    float _weight = 1;
    std::string _name;
    std::vector<engine::Ref<GameInitializeEntityBase>> _awaitEntities;
    float _startLoadingTime = 0;
    float _loadingTime = 0;

private:
    engine::TaskCompletionSource<> _entityTask;
    bool _tryLoadStarted = false;
};

// Real seconds since start-up, as the start-up log measures them.
float RealNow();

}  // namespace GameLoading
