#pragma once
// Where a skin stands for its family: not owned, owned, or owned and worn.
enum class SkinState { Locked = 0, Unlocked = 1, Used = 2 };
