#pragma once
// The settings asset of one analytics adapter. Implementation() makes the adapter on first use
// (NewImplementation), gives it this asset as its Settings and keeps it for the run, so one
// asset yields one adapter.
#include <memory>

#include "ads/analytics/IAnalyticsImplementation.h"
#include "engine/content/Asset.h"

class AnalyticsSettingsBase : public engine::Asset {
    ENGINE_CLASS(AnalyticsSettingsBase, engine::Asset)

public:
    std::shared_ptr<IAnalyticsImplementation> Implementation();

protected:
    virtual std::shared_ptr<IAnalyticsImplementation> NewImplementation() = 0;

private:
    std::shared_ptr<IAnalyticsImplementation> _implementation;
};
