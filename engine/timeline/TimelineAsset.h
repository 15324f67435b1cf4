#pragma once
// A sequence of tracks played by a PlayableDirector. Being an asset, one instance is shared by
// every director that plays it: muting a track mutes it for all of them (after each rebuilds
// its graph).
#include <vector>

#include "engine/content/Asset.h"
#include "engine/timeline/TimelineTrack.h"

namespace engine {

class TimelineAsset : public Asset {
    ENGINE_CLASS(TimelineAsset, Asset)

public:
    static void DeclareFields(FieldList<TimelineAsset>& fields);

    // Seconds; never negative.
    double Duration() const { return _duration; }
    void SetDuration(double seconds);
    std::vector<TimelineTrack>& Tracks() { return _tracks; }
    const std::vector<TimelineTrack>& Tracks() const { return _tracks; }

private:
    double _duration = 0;
    std::vector<TimelineTrack> _tracks;
};

}  // namespace engine
