#pragma once
// The random source. One instance belongs to the runtime (engine::GlobalRandom(), defined with
// the runtime); other code may own separate instances (a wheel, a test). Draws are bit-for-bit
// repeatable for a seed on every machine: the generator is mt19937 and the mapping to ranges
// is our own, not the library's distributions (whose output differs between libraries).
// Tests can script the next draws: scripted ints are returned by the int draws and scripted
// floats by the float draws, in order and unchanged, before the generator is used again.
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Random {
public:
    static constexpr std::uint32_t DefaultSeed = 5489u;

    Random() : Random(DefaultSeed) {}
    explicit Random(std::uint32_t seed) : _engine(seed) {}

    // Restarts the sequence; scripted values stay queued.
    void Seed(std::uint32_t seed) { _engine.seed(seed); }

    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive]; minInclusive when maxInclusive < minInclusive.
    int RangeInclusive(int minInclusive, int maxInclusive);
    // Uniform between min and max, both ends possible (also when max < min).
    float Range(float min, float max);
    // Uniform in [0, 1], both ends possible.
    float Value();
    // Uniform inside or on the unit sphere / circle (rejection sampling over Value()).
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();

    void ScriptInts(std::vector<int> values) { _scriptedInts.insert(_scriptedInts.end(), values.begin(), values.end()); }
    void ScriptFloats(std::vector<float> values) {
        _scriptedFloats.insert(_scriptedFloats.end(), values.begin(), values.end());
    }
    std::size_t ScriptedIntsLeft() const { return _scriptedInts.size(); }
    std::size_t ScriptedFloatsLeft() const { return _scriptedFloats.size(); }
    // Every draw made so far, scripted or not; tests use it to assert that nothing was drawn.
    std::uint64_t DrawCount() const { return _drawCount; }

private:
    // Uniform in [0, span) without modulo bias; span >= 1.
    std::uint64_t Below(std::uint64_t span);

    std::mt19937 _engine;
    std::deque<int> _scriptedInts;
    std::deque<float> _scriptedFloats;
    std::uint64_t _drawCount = 0;
};

// The runtime's instance.
Random& GlobalRandom();

}  // namespace engine
