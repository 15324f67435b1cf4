#pragma once
// One level's entry in the locations settings: its running number, its name (the key of its
// progress record and of the lookup by name), the type the location widgets show, and the link
// to its object template, whose root carries a CommonLevel. The entry owns what its link
// loaded until Dispose. Entries live inside the settings asset for the run; callers hold them
// by address (see CommonCreateLevelInfo).
#include <string>

#include "engine/core/ClassInfo.h"
#include "engine/core/Task.h"
#include "framework/assets/ResourceAssetLink.h"

class CommonLevel;

struct CommonLevelInfo {
    // Written by Refresh; nothing at run time reads it.
    int Number = 0;
    std::string Name;
    std::string Type;
    Quenlow::ResourcesFramework::ResourceAssetLink LevelPrefabAsset;
    // The last non-empty template GUID that Refresh saw.
    std::string _lastGuid;

    static void DeclareFields(engine::FieldList<CommonLevelInfo>& fields);

    // The template's level component, loaded synchronously; null when the link is empty or
    // broken, or the template's root carries no CommonLevel (the caller reports which).
    CommonLevel* Load();
    // The same after the link's asynchronous load; completes in a later frame.
    engine::Task<CommonLevel*> LoadAsync();
    // Unloads the template.
    void Dispose();
    void Refresh(int number, bool isForce);
};
