#pragma once
// What an ad network is told about the player's consent to personalised ads. NotApplicable is
// for players whom no privacy popup concerns (their region asks for none).
enum class AdUserConsent : int {
    Denied = 0,
    Granted = 1,
    NotApplicable = 2,
};
