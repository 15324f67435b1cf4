#pragma once
// The frame phase a follower or mover runs in. Stored in content as its number, so the
// values never change.
enum class UnityUpdateType {
    Default = 0,  // the update phase
    Late = 1,     // the late phase
    Fixed = 2,    // the physics step
};
