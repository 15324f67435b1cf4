#pragma once
// The life state of a level: None -> Initialized -> Started -> Finished -> Disposed; a level
// rebuilt before it started goes from Initialized to Disposed, one left during play from
// Started to Disposed.
enum class CommonLevelState {
    None = 0,
    Initialized = 1,
    Started = 2,
    Finished = 3,
    Disposed = 4,
};
