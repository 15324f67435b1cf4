/*
 * Declares a track's name, output kind and muted flag as fields under fixed string keys.
 */
#include "engine/timeline/TimelineTrack.h"

#include "engine/core/FieldCodec.h"

namespace engine {

void TimelineTrack::DeclareFields(FieldList<TimelineTrack>& fields) {
    fields.Add("name", &TimelineTrack::name).Add("type", &TimelineTrack::type).Add("muted", &TimelineTrack::muted);
}

}  // namespace engine
