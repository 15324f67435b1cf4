#pragma once
// One track of a timeline asset. Only what program code switches is modelled: the kind of
// output a track drives and its muted flag. A muted track takes no part in a director's graph;
// a change reaches a playing director only when its graph is rebuilt.
#include <string>

#include "engine/core/ClassInfo.h"

namespace engine {

// Stored in content as its number, so the values never change.
enum class TimelineTrackType {
    Animation = 0,
    Audio = 1,
    Activation = 2,
    Signal = 3,
    Control = 4,
};

struct TimelineTrack {
    std::string name;
    TimelineTrackType type = TimelineTrackType::Animation;
    bool muted = false;

    static void DeclareFields(FieldList<TimelineTrack>& fields);
};

}  // namespace engine
