#pragma once
// Coin flips from the runtime's random source, each one integer draw in [0, 2), so a
// scripted test drives them with ScriptInts.
class RandomUtils {
public:
    static bool RandomBool();
    // -1 or +1.
    static int RandomSign();
};
