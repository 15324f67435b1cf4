#pragma once
// Where a skin stands for its family: not owned, owned, or owned and worn.
// Computed from the family store at each read; never saved.
enum class SkinState { Locked = 0, Unlocked = 1, Used = 2 };
