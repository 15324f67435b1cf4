#pragma once
// A hit's feedback in one call: a haptic kind and a sound effect, both behind one re-trigger
// lock, so many hits in the same moment vibrate and sound once. Kept by value in the
// components that play it; the managers are looked up on each call (they may be made later).
#include "framework/audio/AudioSystemUnit.h"
#include "framework/haptics/ImpactFeedback.h"
#include "framework/pools/MulticallInfo.h"

class GameImpactInfo {
public:
    static void DeclareFields(engine::FieldList<GameImpactInfo>& fields);

    // When the lock accepts: the haptic kind, then the sound on the effects channel.
    void Impact();

    TapticPlugin::ImpactFeedback Taptic() const { return _taptic; }
    AudioSystemUnit* SfxUnit() const { return _sfxUnit.Get(); }
    const MulticallInfo& Multicall() const { return _multicall; }

private:
    TapticPlugin::ImpactFeedback _taptic = TapticPlugin::ImpactFeedback::None;
    engine::Ref<AudioSystemUnit> _sfxUnit;
    MulticallInfo _multicall = MulticallInfo::Default;
};
