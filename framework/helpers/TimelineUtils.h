#pragma once
// Mutes a director's audio tracks, directly or following a sound channel's switch. The muted
// flags live on the timeline asset (shared by every director that plays it); a playing graph
// only sees them once rebuilt, which withRebuilding does while keeping the director's time.
#include "engine/timeline/PlayableDirector.h"

class TimelineUtils {
public:
    // A missing director or timeline is reported and nothing changes.
    static void SwitchMuting(engine::PlayableDirector* director, bool isMuted, bool withRebuilding);
    // Muted while the sound-effects channel is off.
    static void SwitchEnablingLikeSfx(engine::PlayableDirector* director, bool withRebuilding);
    // Muted while the music channel is off.
    static void SwitchEnablingLikeAudio(engine::PlayableDirector* director, bool withRebuilding);
};
