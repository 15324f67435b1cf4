/*
 * Holds a timeline's length and tracks as content fields, with the length set through a checking
 * setter.
 */
#include "engine/timeline/TimelineAsset.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "engine/text/NumberText.h"

namespace engine {

ENGINE_REGISTER(TimelineAsset);

void TimelineAsset::DeclareFields(FieldList<TimelineAsset>& fields) {
    fields.AddAccessor("duration", &TimelineAsset::Duration, &TimelineAsset::SetDuration)
        .Add("tracks", &TimelineAsset::_tracks);
}

// Negative, infinite and NaN input becomes 0 after an error line, so -2 stores 0 and directors can
// compare their clock with the duration.
void TimelineAsset::SetDuration(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        LogError("TimelineAsset " + GetName() + ": duration " + ToInvariantString(seconds) + " is not usable; using 0");
        seconds = 0;
    }
    _duration = seconds;
}

}  // namespace engine
