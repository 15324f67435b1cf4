#pragma once
// Distance fog falloff of the renderer. Stored in content as its number, so the values
// never change.
namespace engine {

enum class FogMode {
    Linear = 1,
    Exponential = 2,
    ExponentialSquared = 3,
};

}  // namespace engine
