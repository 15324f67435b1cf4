#pragma once
// The game's global states. The numbers are part of the content format (state entities and
// state buttons store them).
enum class GameState : int {
    None = 0,
    Menu = 1,
    Game = 2,
    Shop = 3,
    Loading = 4,
    LevelsScreen = 5,
    Finish = 6,
    Guns = 7,
    Revive = 8,
};
