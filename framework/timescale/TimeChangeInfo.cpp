/*
 * Binds the two members to the text keys under which settings assets store them.
 */
#include "framework/timescale/TimeChangeInfo.h"

#include "engine/core/FieldCodec.h"

void TimeChangeInfo::DeclareFields(engine::FieldList<TimeChangeInfo>& fields) {
    fields.Add("TimeScale", &TimeChangeInfo::TimeScale).Add("SwitchDuration", &TimeChangeInfo::SwitchDuration);
}
