#pragma once
// Fills a level with extra object templates when the level is initialised: each entry's
// template is copied under the entry's parent and placed by its Load. Runs once; an entry
// without a template is noted in the log and skipped. The two button flags are for the editor
// and never read by the game.
#include <vector>

#include "engine/core/Component.h"
#include "game/levels/CommonChildPrefabInfo.h"

class CommonLevelChildLoader : public engine::Behaviour {
    ENGINE_CLASS(CommonLevelChildLoader, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<CommonLevelChildLoader>& fields);

    bool UnloadPrefabsFromLevelButtonField = false;
    bool LoadPrefabsToLevelButtonField = false;

    void LoadPrefabsToLevel();
    // An editor step; does nothing at run time.
    void UnloadPrefabsFromLevel() {}
    bool IsPrefabsLoaded() const { return _isPrefabsLoaded; }

private:
    std::vector<DefaultChildPrefabInfo> _childPrefabInfos;
    bool _isPrefabsLoaded = false;
};
