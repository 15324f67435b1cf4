#pragma once
// The attribution SDK's keys (registered with the settings registry). Editor data: the
// repository's content leaves them empty, the stand-in needs none, and they are never logged.
// androidPackageName is kept for the editor's tools; nothing here reads it.
#include <string>

#include "engine/content/Asset.h"

class AppsFlyerAnalyticsConfig : public engine::Asset {
    ENGINE_CLASS(AppsFlyerAnalyticsConfig, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<AppsFlyerAnalyticsConfig>& fields);

    std::string appsFlyerDevKey;
    std::string appleAppID;
    std::string androidPackageName;
};
