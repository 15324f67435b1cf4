/*
 * Runs a scene's start-up steps side by side and counts them down. Initialize must come first, as
 * it flattens the settings lists into _initializeEntities and sums the weights. StartLoading then
 * sets _awaitEntites to the number of entries and starts the steps. Each entry comes back through
 * EntityOnLoaded, even an empty or already finished one, and the one that brings the count to 0
 * leads to Finish.
 */
#pragma once
// An entry point: the scene singleton that holds a scene's start-up steps, starts them all
// together and reports when every one has finished. With the log on it writes one entry,
// "GameLoading: " + "Game Loaded. Time:{0}\n" + one line per step in finishing order.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "engine/text/TextFormat.h"
#include "engine/text/NumberText.h"
#include "framework/loading/GameInitializeSettings.h"
#include "framework/singletons/SingletonMonoBehaviour.h"

namespace GameLoading {

template <class T>
class GameEntryPointBase : public SingletonMonoBehaviour<T> {
    ENGINE_CLASS_NAMED(GameEntryPointBase, SingletonMonoBehaviour<T>, "GameEntryPointBase")

public:
    static constexpr const char* Tag = "GameLoading: ";
    using StepCallback = std::function<void(GameInitializeEntityBase*)>;

    static void DeclareFields(engine::FieldList<GameEntryPointBase>& fields) {
        fields.Add("_isLogAvailable", &GameEntryPointBase::_isLogAvailable)
            .Add("_initializeSettings", &GameEntryPointBase::_initializeSettings);
    }

    // Raised once when every step has finished, then cleared.
    engine::Event<> OnLoadedEvent;

    const std::vector<engine::Ref<GameInitializeSettings>>& InitializeSettings() const { return _initializeSettings; }
    float LoadingWeight() const { return _loadingWeight; }
    float LoadingTimeOffset() const { return _loadingTimeOffset; }
    void SetLoadingTimeOffset(float offset) { _loadingTimeOffset = offset; }
    bool IsLogAvailable() const { return _isLogAvailable; }
    const std::string& LoadingData() const { return _loadingData; }
    int AwaitEntities() const { return _awaitEntites; }

    void Initialize() override {
        SingletonMonoBehaviour<T>::Initialize();
        _loadingWeight = 0;
        // Cleared together with the weight, so a repeated Initialize rebuilds the list instead of
        // doubling it.
        _initializeEntities.clear();
        for (const auto& settings : _initializeSettings) {
            GameInitializeSettings* list = settings.Get();
            if (list == nullptr) {
                engine::LogError(this->GetName() + ": field '_initializeSettings': an entry is empty");
                continue;
            }
            if (list->InitializeEntities.empty())
                engine::LogError("GameInitializeSettings '" + list->GetName() + "': field 'InitializeEntities': no start-up steps");
            // Empty entries are kept here; StartLoading counts them and ticks them off at once, so
            // the two stay in balance.
            for (const auto& step : list->InitializeEntities) _initializeEntities.push_back(step);
        }
        for (const auto& step : _initializeEntities) {
            GameInitializeEntityBase* entity = step.Get();
            if (entity == nullptr) continue;
            if (entity->Weight() < 0)
                engine::LogError("Start-up step '" + entity->GetName() + "': field '_weight': negative weight counts as 0");
            // Weights 2, -1 and 3 add up to 5. A step listed twice adds its weight twice.
            _loadingWeight += std::max(0.0f, entity->Weight());
        }
        if (_initializeEntities.empty())
            engine::LogError(this->GetName() + ": field '_initializeSettings': no start-up steps; the entry point reports loaded at once");
        else if (_loadingWeight <= 0)
            engine::LogError(this->GetName() + ": the start-up steps weigh 0 in total; the progress bar will not move for them");
    }

    void StartLoading(StepCallback finishInitialize) {
        _finishInitializeEntityCallback = std::move(finishInitialize);
        _awaitEntites = static_cast<int>(_initializeEntities.size());
        _startLoadingTime = GameLoading::RealNow();
        // With no steps the loaded event goes out inside this call, so listeners must be added
        // before StartLoading.
        if (_awaitEntites == 0) {
            Finish();
            return;
        }
        // The step's callback goes through this reference, so a step that finishes after the entry
        // point is gone does nothing.
        const engine::Ref<T> self(static_cast<T*>(this));
        // A copy, because callbacks run inside the loop and a call to Initialize from one of them
        // would rebuild the member list. The full count is set before the loop for a similar
        // reason: with 3 steps, one that finishes at once leaves 2, not 0.
        const auto steps = _initializeEntities;
        for (const auto& step : steps) {
            GameInitializeEntityBase* entity = step.Get();
            if (entity == nullptr) {
                EntityOnLoaded(nullptr);
                continue;
            }
            if (entity->IsFinished()) {
                // Already finished in another list: counting it now keeps the total reachable.
                EntityOnLoaded(entity);
                continue;
            }
            // Attached before TryLoad so that a step finishing within that call is still counted.
            entity->OnLoaded.Add(this, [self](GameInitializeEntityBase* finished) {
                if (T* owner = self.Get()) owner->EntityOnLoaded(finished);
            });
            entity->TryLoad();
        }
    }

    // index < 0 appends a new line; otherwise inserts at that character position.
    void AddLoadingData(const std::string& data, int index = -1) {
        if (index < 0) {
            if (!_loadingData.empty()) _loadingData += "\n";
            _loadingData += data;
            return;
        }
        // A position past the end is clamped, so the text is then appended, without the line break
        // that the append branch adds.
        const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(index), _loadingData.size());
        _loadingData.insert(at, data);
    }

    // Reads the settings lists directly, so it does not depend on Initialize. Empty entries fail
    // the cast and are skipped, and the key may match any part of LoadingInfo: "Map" finds
    // "MainMap".
    template <class S>
    bool HasInitializeEntity(const std::string& key) const {
        for (const auto& settings : _initializeSettings) {
            if (!settings) continue;
            for (const auto& step : settings->InitializeEntities) {
                auto* typed = dynamic_cast<S*>(step.Get());
                if (typed != nullptr && typed->LoadingInfo().find(key) != std::string::npos) return true;
            }
        }
        return false;
    }

protected:
    void EntityOnLoaded(GameInitializeEntityBase* step) {
        // Called before the count drops, so AwaitEntities still includes this step during the
        // callback. An empty entry only lowers the count, with no callback and no log line.
        if (_finishInitializeEntityCallback && step != nullptr) _finishInitializeEntityCallback(step);
        --_awaitEntites;
        // Added before the count is tested, so that the last step's line is in the text when
        // Finish logs it.
        if (_isLogAvailable && step != nullptr) AddLoadingData(step->ToString());
        if (_awaitEntites > 0) return;
        Finish();
    }

    bool _isLogAvailable = false;
    std::vector<engine::Ref<GameInitializeSettings>> _initializeSettings;

private:
    void Finish() {
        if (_isLogAvailable) {
            // The offset adds time spent outside this run: 3 seconds of loading with an offset of
            // 1.5 is logged as 4.5.
            const float total = GameLoading::RealNow() - _startLoadingTime + _loadingTimeOffset;
            // Index 0 puts the total above the step lines already collected, and its trailing line
            // break separates it from them.
            AddLoadingData(engine::Format("Game Loaded. Time:{0}\n", engine::ToInvariantString(total)), 0);
            engine::LogInfo(std::string(Tag) + _loadingData);
        }
        // Raised last, so the log entry is written before listeners react.
        OnLoadedEvent.RaiseOnce();
    }

    std::vector<engine::Ref<GameInitializeEntityBase>> _initializeEntities;
    int _awaitEntites = 0;
    float _startLoadingTime = 0;
    StepCallback _finishInitializeEntityCallback;
    std::string _loadingData;
    float _loadingWeight = 0;
    float _loadingTimeOffset = 0;
};

}  // namespace GameLoading
