/*
 * Moves a playback clock over a timeline asset and keeps one flag per track for whether it takes
 * part. Play builds the flags if there are none and sets the state that lets Update feed frame
 * time to Advance, which applies the wrap mode at the end. Pause leaves clock and graph in place
 * for Resume, while Stop drops the graph and rewinds. The flags count only while _hasGraph is set,
 * so the two change together.
 */
#include "engine/timeline/PlayableDirector.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/text/NumberText.h"

namespace engine {

ENGINE_REGISTER(PlayableDirector);

void PlayableDirector::DeclareFields(FieldList<PlayableDirector>& fields) {
    fields.Add("playableAsset", &PlayableDirector::_playableAsset)
        .Add("playOnAwake", &PlayableDirector::_playOnAwake)
        .Add("wrapMode", &PlayableDirector::_wrapMode)
        .Add("timeUpdateMode", &PlayableDirector::_updateMode)
        .Add("initialTime", &PlayableDirector::_initialTime);
}

// The clock keeps its position across a swap. Setting the asset already in use returns early and
// keeps the graph.
void PlayableDirector::SetPlayableAsset(TimelineAsset* asset) {
    if (_playableAsset.Get() == asset) return;
    _playableAsset = asset;
    _hasGraph = false;
    _graphTracks.clear();
    if (_state == PlayState::Playing) {
        if (asset != nullptr) {
            BuildGraph();
        } else {
            _state = PlayState::Paused;
        }
    }
}

void PlayableDirector::SetTime(double seconds) {
    if (!std::isfinite(seconds)) {
        LogError("PlayableDirector on " + (GetGameObject() ? GetGameObject()->GetName() : std::string("?")) + ": time " +
                 ToInvariantString(seconds) + " is not a finite number; kept");
        return;
    }
    _time = seconds;
}

double PlayableDirector::Duration() const {
    const TimelineAsset* asset = _playableAsset.Get();
    return asset != nullptr ? asset->Duration() : 0.0;
}

void PlayableDirector::Play() {
    if (_playableAsset.Get() == nullptr) {
        LogError("PlayableDirector on " + (GetGameObject() ? GetGameObject()->GetName() : std::string("?")) +
                 " has no timeline to play");
        return;
    }
    if (!_hasGraph) BuildGraph();
    _state = PlayState::Playing;
}

void PlayableDirector::Pause() { _state = PlayState::Paused; }

// After Stop there is no graph, so this does nothing until Play builds one.
void PlayableDirector::Resume() {
    if (_hasGraph) _state = PlayState::Playing;
}

void PlayableDirector::Stop() {
    _state = PlayState::Paused;
    _hasGraph = false;
    _graphTracks.clear();
    _time = _initialTime;
}

void PlayableDirector::RebuildGraph() {
    if (_playableAsset.Get() == nullptr) {
        _hasGraph = false;
        _graphTracks.clear();
        return;
    }
    BuildGraph();
}

// Needs a non-null asset, which the callers check first. Flags follow the asset's track order, so
// a muted second track of three gives true, false, true.
void PlayableDirector::BuildGraph() {
    _graphTracks.clear();
    for (const TimelineTrack& track : _playableAsset->Tracks()) _graphTracks.push_back(!track.muted);
    _hasGraph = true;
    ++_graphBuildCount;
}

bool PlayableDirector::IsTrackPlayingInGraph(std::size_t index) const {
    return _hasGraph && index < _graphTracks.size() && _graphTracks[index];
}

// Does not look at the play state. With duration 4, time 3.9 and a step of 0.3 the clock passes
// the end at 4.2: Hold gives 4, Loop gives 0.2, None stops and rewinds.
void PlayableDirector::Advance(double seconds) {
    if (!std::isfinite(seconds)) return;
    _time += seconds;
    const double duration = Duration();
    if (_time < duration) return;
    switch (_wrapMode) {
        case DirectorWrapMode::Hold: _time = duration; break;
        // A zero duration is kept out of fmod, which would return NaN and stick in the clock.
        case DirectorWrapMode::Loop: _time = duration > 0 ? std::fmod(_time, duration) : 0.0; break;
        case DirectorWrapMode::None: Stop(); break;
    }
}

void PlayableDirector::OnEnable() {
    if (_playOnAwake && _playableAsset.Get() != nullptr) {
        _time = _initialTime;
        Play();
    }
}

// A paused director that still has a graph is stopped too.
void PlayableDirector::OnDisable() {
    if (_hasGraph || _state == PlayState::Playing) Stop();
}

void PlayableDirector::Update() {
    if (_state != PlayState::Playing) return;
    const Time& time = Runtime::Current().GetTime();
    switch (_updateMode) {
        case DirectorUpdateMode::GameTime: Advance(time.DeltaTime()); break;
        case DirectorUpdateMode::UnscaledGameTime: Advance(time.UnscaledDeltaTime()); break;
        case DirectorUpdateMode::Manual: break;
    }
}

}  // namespace engine
