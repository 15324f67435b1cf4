#pragma once
// The JSON line the analytics stand-ins write per event: {"event": name} and, when the event
// has parameters, "parameters": an object of them in their order.
#include <string>

#include <vector>

#include "ads/analytics/AnalyticsParameters.h"
#include "ads/analytics/sdk/ICloudAnalyticsSdk.h"

void AppendEventLine(std::string& out, const std::string& eventName, const AnalyticsParameters* parameters);
void AppendEventLine(std::string& out, const std::string& eventName, const std::vector<CloudAnalyticsParameter>& parameters);
