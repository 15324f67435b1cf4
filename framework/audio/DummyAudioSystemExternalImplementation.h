#pragma once
// The audio session of platforms that have none: told everything, does nothing.
#include "framework/audio/AudioSystemExternalImplementation.h"

class DummyAudioSystemExternalImplementation final : public AudioSystemExternalImplementation {
public:
    void SwitchSessionActivity(bool) override {}
};
