#pragma once
// What a RigidbodyClamper entry limits. Stored in content as its number, so the values never
// change.
enum class ClampType {
    None = 0,
    Velocity = 1,
    AngularVelocity = 2,
};
