#pragma once
// Real analytics adapters over their stand-in SDKs: templates made in code, the cloud and
// attribution stand-ins bound per test, and the JSON lines the stand-ins write read back.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/analytics/AnalyticsManager.h"
#include "ads/analytics/adapters/AppmetricaAnalyticsConfig.h"
#include "ads/analytics/adapters/AppmetricaAnalyticsSettings.h"
#include "ads/analytics/adapters/AppsFlyerAnalyticsConfig.h"
#include "ads/analytics/adapters/AppsflyerAnalyticsSettings.h"
#include "ads/analytics/adapters/EditorAnalyticsSettings.h"
#include "ads/analytics/adapters/FacebookAnalyticsSettings.h"
#include "ads/analytics/adapters/FirebaseAnalyticsSettings.h"
#include "ads/analytics/sdk/AttributionSdkStandIn.h"
#include "ads/analytics/sdk/CloudAnalyticsFileSdk.h"
#include "ads/analytics/sdk/ProductAnalyticsFileSdk.h"
#include "ads/analytics/sdk/SocialNetworkSdkStandIn.h"
#include "ads/sdk/SdkBinding.h"
#include "tests/ads/support/AdsFixture.h"

namespace adstest {

class AnalyticsFixture : public AdsFixture {
protected:
    AppmetricaAnalyticsSettings* ProductSettings(const std::string& serviceName = "appmetrica") {
        engine::GameObject* prefab = engine::GameObject::CreateTemplate("AppMetrica");
        auto* component = prefab->AddComponent<ProductAnalyticsFileSdk>();
        Configure(*component, {{"_serviceName", serviceName}});
        auto* settings = NewAsset<AppmetricaAnalyticsSettings>("Appmetrica " + serviceName);
        settings->Prefab = prefab;
        return settings;
    }
    AppsflyerAnalyticsSettings* AttributionSettings() {
        engine::GameObject* prefab = engine::GameObject::CreateTemplate("AppsFlyer");
        prefab->AddComponent<AppsFlyerAnalytics>();
        auto* settings = NewAsset<AppsflyerAnalyticsSettings>("Appsflyer");
        settings->AppsflyerPrefab = prefab;
        return settings;
    }
    // Binds a cloud stand-in answering `status`, on the main thread after `seconds` or from a
    // worker thread.
    std::shared_ptr<CloudAnalyticsFileSdk> BindCloud(CloudDependencyStatus status = CloudDependencyStatus::Available,
                                                    bool onWorkerThread = false, float seconds = 0.1f) {
        auto* settings = NewAsset<CloudAnalyticsStandInSettings>("CloudAnalyticsStandInSettings");
        settings->DependencyStatus = status;
        settings->CompleteOnWorkerThread = onWorkerThread;
        settings->CheckSeconds = seconds;
        auto cloud = std::make_shared<CloudAnalyticsFileSdk>(*settings);
        SdkBinding<ICloudAnalyticsSdk>::Bind(cloud);
        return cloud;
    }
    // The analytics manager over these settings; the registry also lists the SDK configs.
    AnalyticsManager& StartAnalytics(const std::vector<AnalyticsSettingsBase*>& adapters) {
        auto* config = NewAsset<AnalyticsConfig>("AnalyticsConfig");
        for (AnalyticsSettingsBase* settings : adapters) config->AvailableAnalytics.emplace_back(settings);
        MakeGameManager({config, NewAsset<AppmetricaAnalyticsConfig>("AppmetricaAnalyticsConfig"),
                         NewAsset<AppsFlyerAnalyticsConfig>("AppsFlyerAnalyticsConfig")});
        return AnalyticsManager::Instance();
    }
    // Every line of a stand-in's file, parsed (a line that is no JSON fails the test).
    std::vector<nlohmann::ordered_json> Lines(const std::string& fileName) {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream file(DataFolder() / fileName);
        for (std::string line; std::getline(file, line);) {
            nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(line, nullptr, false);
            EXPECT_FALSE(parsed.is_discarded()) << line;
            lines.push_back(std::move(parsed));
        }
        return lines;
    }
};

}  // namespace adstest
