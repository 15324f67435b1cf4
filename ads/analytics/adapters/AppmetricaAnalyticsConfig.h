#pragma once
// The product-analytics SDK's API key (registered with the settings registry). Editor data:
// the repository's content leaves it empty, the stand-in needs none, and it is never logged.
#include <string>

#include "engine/content/Asset.h"

class AppmetricaAnalyticsConfig : public engine::Asset {
    ENGINE_CLASS(AppmetricaAnalyticsConfig, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<AppmetricaAnalyticsConfig>& fields);

    const std::string& ApiKey() const { return _apiKey; }

private:
    std::string _apiKey;
};
