#pragma once
// What the framework reads of the levels manager, the one owner of the level being played,
// which belongs to the action game's layer above the framework. The framework never creates
// it by reading: Existing() answers none until the manager has been created and published
// (by the first start-up step, or by the game itself), so a query from the loading scene or
// from the manager's own creation finds nothing. Main thread only.
#include "framework/levels/ICommonLevel.h"
#include "framework/levels/ICommonLocationsSettings.h"
#include "framework/statistics/CurrentLevelAnalyticsInfo.h"

class ICommonLevelsManager {
public:
    virtual ~ICommonLevelsManager() = default;

    // Null while there is none; a destroyed level counts as none.
    virtual ICommonLevel* CurrentLevel() const = 0;
    // A copy of the current level's analytics record.
    virtual ::CurrentLevelAnalyticsInfo CurrentLevelAnalytics() const = 0;
    // Null when the manager found no locations settings.
    virtual const ICommonLocationsSettings* CurrentLocationsSettings() const = 0;

    // The published manager of the current runtime, or null; never creates it.
    static ICommonLevelsManager* Existing();
    // Creates the manager when the layer that holds it is linked in (the first start-up step's
    // explicit creation); null without that layer or when its creation failed.
    static ICommonLevelsManager* Create();

    struct Hooks {
        ICommonLevelsManager* (*existing)() = nullptr;
        ICommonLevelsManager* (*create)() = nullptr;
    };
    // Called once, before main, by the layer that holds the levels manager (a static
    // registrar, like the class registry's). Like the class registry this holds no run state:
    // the hooks read the current runtime. A second registration is refused.
    static bool RegisterHooks(Hooks hooks);
};
