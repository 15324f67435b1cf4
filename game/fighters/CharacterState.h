#pragma once
// The fighter's state, read by every part of it (stored as these numbers in content).
#include <cstdint>

enum class CharacterState : std::int32_t { None = 0, Idle = 1, Targeting = 2, Falling = 3, Damaged = 4, Killed = 5 };
