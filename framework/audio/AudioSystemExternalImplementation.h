#pragma once
// The platform's audio session, told when the application's sound becomes active or inactive
// (around full-screen ads). No platform session exists here: the channels use the dummy.
class AudioSystemExternalImplementation {
public:
    virtual ~AudioSystemExternalImplementation() = default;
    virtual void SwitchSessionActivity(bool isActive) = 0;
};
