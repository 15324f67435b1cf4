#pragma once
// The key and lock time (real seconds) of a re-trigger lock, edited on whatever plays a sound or
// haptic from many hits; see MulticallLockerManager for the rules.
#include <string>

#include "engine/core/ClassInfo.h"

struct MulticallInfo {
    std::string Key;
    float LockTime = 0.05f;

    // {"", 0.05}: never locks.
    static const MulticallInfo Default;
    // {"coins_finish_fly_iteraction", 0.05}.
    static const MulticallInfo CoinsFinishFlyIteraction;

    static void DeclareFields(engine::FieldList<MulticallInfo>& fields);
};
