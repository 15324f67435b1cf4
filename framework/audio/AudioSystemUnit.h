#pragma once
// A sound: one or more clips (one is chosen per play, at random among two or more), loop,
// volume, a soft stop that fades by StopFactor of the starting volume per frame, a unit whose
// playing source it replaces, and a pitch ramp that rises by PitchIncreaseValue per play up to
// PitchMaxValue and sinks by PitchDicreasePerSecondValue per scaled second back to
// PitchStartValue. The asset is shared by every player of the sound, so the ramp's current
// pitch lives here. A soft stop with a StopFactor that is not above 0 would never end: such a
// unit is reported once when its content is read, and stopping it cuts at once.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Asset.h"

class AudioSystemUnit : public engine::Asset {
    ENGINE_CLASS(AudioSystemUnit, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<AudioSystemUnit>& fields);

    std::vector<engine::Ref<engine::AudioClip>> Clips;
    bool IsLoop = false;
    float Volume = 1;
    bool IsSaveStop = true;
    float StopFactor = 0.2f;
    engine::Ref<AudioSystemUnit> Replace;
    bool HasPitch = false;
    float PitchStartValue = 0;
    float PitchMaxValue = 4;
    float PitchIncreaseValue = 0.5f;
    float PitchDicreasePerSecondValue = 1;

    float PitchValue() const { return _pitchValue; }
    // Kept within PitchStartValue..PitchMaxValue (the start wins when the two cross).
    void SetPitchValue(float value);

    // Whether stopping fades (IsSaveStop with a StopFactor above 0) rather than cuts.
    bool FadesOnStop() const { return IsSaveStop && StopFactor > 0; }

private:
    float StopFactorField() const { return StopFactor; }
    void SetStopFactorField(float value);

    float _pitchValue = 0;
};
