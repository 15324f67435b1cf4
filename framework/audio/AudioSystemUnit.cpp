/*
 * Binds a sound's content fields and guards the two values that need checking. The pitch goes
 * through one clamp, shared by the step up in AudioSystemAudioSource::Play and the sinking in
 * AudioSystemBase::Update. StopFactor is read through an accessor so that a bad value is reported
 * on loading.
 */
#include "framework/audio/AudioSystemUnit.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "engine/text/NumberText.h"

ENGINE_REGISTER(AudioSystemUnit);

void AudioSystemUnit::DeclareFields(engine::FieldList<AudioSystemUnit>& fields) {
    fields.Add("Clips", &AudioSystemUnit::Clips)
        .Add("IsLoop", &AudioSystemUnit::IsLoop)
        .Add("Volume", &AudioSystemUnit::Volume)
        .Add("IsSaveStop", &AudioSystemUnit::IsSaveStop)
        .AddAccessor("StopFactor", &AudioSystemUnit::StopFactorField, &AudioSystemUnit::SetStopFactorField)
        .Add("Replace", &AudioSystemUnit::Replace)
        .Add("HasPitch", &AudioSystemUnit::HasPitch)
        .Add("PitchStartValue", &AudioSystemUnit::PitchStartValue)
        .Add("PitchMaxValue", &AudioSystemUnit::PitchMaxValue)
        .Add("PitchIncreaseValue", &AudioSystemUnit::PitchIncreaseValue)
        .Add("PitchDicreasePerSecondValue", &AudioSystemUnit::PitchDicreasePerSecondValue)
        .Add("_pitchValue", &AudioSystemUnit::_pitchValue);
}

// With a start of 1 and a maximum of 4, 4.5 becomes 4 and 0.5 becomes 1; with a start of 5 the
// result is 5.
void AudioSystemUnit::SetPitchValue(float value) { _pitchValue = std::max(std::min(value, PitchMaxValue), PitchStartValue); }

// The value is stored even when reported, since FadesOnStop tests it again; the negated comparison
// also catches NaN.
void AudioSystemUnit::SetStopFactorField(float value) {
    StopFactor = value;
    // Content fields are read in name order, so IsSaveStop is already set here.
    if (IsSaveStop && !(value > 0))
        engine::LogError("AudioSystemUnit '" + GetName() + "': field 'StopFactor': " + engine::ToInvariantString(value) +
                         " is not above 0, so a soft stop would never end; stopping this sound cuts it at once");
}
