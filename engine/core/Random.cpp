#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace engine {

std::uint64_t Random::Below(std::uint64_t span) {
    // Spans here never exceed 2^32; reject the top partial block of 32-bit draws.
    const std::uint64_t range = std::uint64_t(1) << 32;
    const std::uint64_t limit = range - range % span;
    std::uint64_t draw;
    do {
        draw = _engine();
    } while (draw >= limit);
    return draw % span;
}

int Random::Range(int minInclusive, int maxExclusive) {
    ++_drawCount;
    if (!_scriptedInts.empty()) {
        const int value = _scriptedInts.front();
        _scriptedInts.pop_front();
        return value;
    }
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(span)));
}

int Random::RangeInclusive(int minInclusive, int maxInclusive) {
    ++_drawCount;
    if (!_scriptedInts.empty()) {
        const int value = _scriptedInts.front();
        _scriptedInts.pop_front();
        return value;
    }
    if (maxInclusive < minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive + 1);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(span)));
}

float Random::Value() {
    ++_drawCount;
    if (!_scriptedFloats.empty()) {
        const float value = _scriptedFloats.front();
        _scriptedFloats.pop_front();
        return value;
    }
    // 2^24 + 1 evenly spaced values from 0 to 1, each exact in a float, both ends included.
    constexpr std::uint64_t steps = std::uint64_t(1) << 24;
    return static_cast<float>(Below(steps + 1)) / static_cast<float>(steps);
}

float Random::Range(float min, float max) {
    if (!_scriptedFloats.empty()) return Value();
    const float t = Value();
    // Exact ends: min at t = 0 and max at t = 1.
    return t >= 1.0f ? max : min + (max - min) * t;
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        // Drawn one by one: the order of arguments in a call is unspecified.
        const float x = Value() * 2 - 1;
        const float y = Value() * 2 - 1;
        const float z = Value() * 2 - 1;
        const Vector3 p(x, y, z);
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = Value() * 2 - 1;
        const float y = Value() * 2 - 1;
        const Vector2 p(x, y);
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
