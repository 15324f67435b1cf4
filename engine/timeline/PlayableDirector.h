#pragma once
// Plays a timeline asset on its object. Playing builds a graph from the asset: a snapshot of
// which tracks take part (muted ones do not), kept until the graph is rebuilt, so muting a
// track of a playing director takes effect at RebuildGraph(). Time advances in the update
// phase on scaled time (or real time, or only when set by code) while playing; at the end the
// wrap mode holds the last frame, loops, or stops. Deactivating the object stops the director;
// activating it again plays from the initial time when playOnAwake is set.
#include <vector>

#include "engine/core/Component.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

// Stored in content as their numbers, so the values never change.
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class DirectorUpdateMode { GameTime = 1, UnscaledGameTime = 2, Manual = 3 };
enum class PlayState { Paused = 0, Playing = 1 };

class PlayableDirector : public Behaviour {
    ENGINE_CLASS(PlayableDirector, Behaviour)

public:
    static void DeclareFields(FieldList<PlayableDirector>& fields);

    TimelineAsset* PlayableAsset() const { return _playableAsset.Get(); }
    // A new asset drops the graph; a playing director goes on with a graph of the new asset.
    void SetPlayableAsset(TimelineAsset* asset);
    DirectorWrapMode ExtrapolationMode() const { return _wrapMode; }
    void SetExtrapolationMode(DirectorWrapMode mode) { _wrapMode = mode; }
    DirectorUpdateMode TimeUpdateMode() const { return _updateMode; }
    void SetTimeUpdateMode(DirectorUpdateMode mode) { _updateMode = mode; }

    // Seconds from the start of the timeline.
    double GetTime() const { return _time; }
    // A non-finite time is reported and ignored.
    void SetTime(double seconds);
    double Duration() const;
    PlayState State() const { return _state; }

    // Builds the graph when there is none; an error line when no asset is set.
    void Play();
    void Pause();
    void Resume();
    // Back to the initial time, graph dropped.
    void Stop();
    // A new graph from the asset's current tracks; time and play state are kept.
    void RebuildGraph();
    // Moves the time by `seconds` (how a manual director is driven) and applies the wrap mode.
    void Advance(double seconds);

    bool HasGraph() const { return _hasGraph; }
    // Whether the track at `index` of the asset takes part in the current graph; false without
    // a graph or for an index outside the graph.
    bool IsTrackPlayingInGraph(std::size_t index) const;
    // How many graphs were built so far (diagnostics and tests).
    int GraphBuildCount() const { return _graphBuildCount; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void BuildGraph();

    Ref<TimelineAsset> _playableAsset;
    bool _playOnAwake = true;
    DirectorWrapMode _wrapMode = DirectorWrapMode::None;
    DirectorUpdateMode _updateMode = DirectorUpdateMode::GameTime;
    double _initialTime = 0;

    double _time = 0;
    PlayState _state = PlayState::Paused;
    bool _hasGraph = false;
    std::vector<bool> _graphTracks;
    int _graphBuildCount = 0;
};

}  // namespace engine
