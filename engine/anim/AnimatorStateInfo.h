#pragma once
// What an animator reports about the state it plays. Hashes are AnimatorParameters'
// StringToHash of the state's name and of "Base Layer." + name (there is one layer).
#include <string_view>

#include "engine/anim/AnimatorParameters.h"

namespace engine {

struct AnimatorStateInfo {
    int FullPathHash = 0;
    int ShortNameHash = 0;
    // Played time in clip lengths: 0 at entry, 1 at the clip's end; it keeps growing while a
    // looping clip repeats or a finished clip holds its last pose. A clip of no length counts
    // as 1 once it has been played.
    float NormalizedTime = 0;
    // Seconds of the clip.
    float Length = 0;
    float Speed = 1;
    bool Loop = false;

    // By the state's name or its full path.
    bool IsName(std::string_view name) const {
        const int hash = AnimatorParameters::StringToHash(name);
        return hash == ShortNameHash || hash == FullPathHash;
    }
};

}  // namespace engine
