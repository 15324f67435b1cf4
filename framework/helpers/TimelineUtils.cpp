/*
 * Sets the muted flag on audio tracks and, on request, rebuilds the director's graph to pick it
 * up. The two channel variants only work out the flag and leave the checks and the change to
 * SwitchMuting.
 */
#include "framework/helpers/TimelineUtils.h"

#include "engine/log/Log.h"
#include "framework/audio/MusicAudioSystem.h"
#include "framework/audio/SfxAudioSystem.h"

void TimelineUtils::SwitchMuting(engine::PlayableDirector* director, bool isMuted, bool withRebuilding) {
    if (director == nullptr) {
        engine::LogError("TimelineUtils.SwitchMuting: no director");
        return;
    }
    engine::TimelineAsset* timeline = director->PlayableAsset();
    if (timeline == nullptr) {
        engine::LogError("TimelineUtils.SwitchMuting: the director on " + director->GetGameObject()->GetName() +
                         " has no timeline");
        return;
    }
    // Tracks are taken by reference because a copy would leave the asset unchanged; other track
    // types keep their flag.
    for (engine::TimelineTrack& track : timeline->Tracks())
        if (track.type == engine::TimelineTrackType::Audio) track.muted = isMuted;
    if (!withRebuilding) return;
    // Read before the rebuild and set again after it, so that the director stays at the same
    // moment.
    const double time = director->GetTime();
    director->RebuildGraph();
    director->SetTime(time);
}

void TimelineUtils::SwitchEnablingLikeSfx(engine::PlayableDirector* director, bool withRebuilding) {
    const SfxAudioSystem* channel = SfxAudioSystem::Instance();
    // A channel that does not exist counts as off and mutes the tracks; the null test must come
    // first.
    SwitchMuting(director, channel == nullptr || !channel->IsAudioEnabled(), withRebuilding);
}

void TimelineUtils::SwitchEnablingLikeAudio(engine::PlayableDirector* director, bool withRebuilding) {
    const MusicAudioSystem* channel = MusicAudioSystem::Instance();
    SwitchMuting(director, channel == nullptr || !channel->IsAudioEnabled(), withRebuilding);
}
