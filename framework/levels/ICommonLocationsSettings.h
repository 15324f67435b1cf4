#pragma once
// What the framework reads of the locations and levels sequence: the statistics' start-up
// migration marks the levels before the saved place completed. The sequence itself belongs to
// the action game's layer, which implements this.
#include <string>
#include <vector>

class ICommonLocationsSettings {
public:
    virtual ~ICommonLocationsSettings() = default;
    // Tutorial and main locations, each counted once (past them the main locations repeat).
    virtual int DistinctLocationsCount() const = 0;
    // The level names of the location at place index `index`, in order; empty for a negative
    // index or when there is no location at all.
    virtual std::vector<std::string> LevelNamesAt(int index) const = 0;
};
