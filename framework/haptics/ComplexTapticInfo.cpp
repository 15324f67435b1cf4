/*
 * Lists the members of a timeline and of its elements under field names for the engine's field
 * codec; PlayIndex is listed too, though playback begins again at zero.
 */
#include "framework/haptics/ComplexTapticInfo.h"

#include "engine/core/FieldCodec.h"

namespace TapticPlugin {

void ComplexTapticElement::DeclareFields(engine::FieldList<ComplexTapticElement>& fields) {
    fields.Add("Time", &ComplexTapticElement::Time).Add("Impact", &ComplexTapticElement::Impact);
}

void ComplexTapticInfo::DeclareFields(engine::FieldList<ComplexTapticInfo>& fields) {
    fields.Add("IsUnscaled", &ComplexTapticInfo::IsUnscaled).Add("Elements", &ComplexTapticInfo::Elements).Add("PlayIndex", &ComplexTapticInfo::PlayIndex);
}

}  // namespace TapticPlugin
