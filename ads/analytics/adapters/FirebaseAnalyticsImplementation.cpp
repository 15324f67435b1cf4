/*
 * Converts events and ad revenue to the cloud SDK's parameter list and passes them all through
 * LogWhenReady. That method logs at once when FirebaseAnalytics is ready and otherwise queues the
 * send there. Initialize has to run first, since it fetches the SDK pointer that the sends need.
 */
#include "ads/analytics/adapters/FirebaseAnalyticsImplementation.h"

#include "ads/analytics/adapters/FirebaseAnalytics.h"
#include "framework/statistics/AnalyticsKeys.h"

// The pointer is null when the build has no such SDK, and LogWhenReady then drops each send.
void FirebaseAnalyticsImplementation::Initialize() { _sdk = FirebaseAnalytics::Instance().Sdk(); }

std::vector<CloudAnalyticsParameter> FirebaseAnalyticsImplementation::Parameters(const AnalyticsParameters& dictionary) {
    std::vector<CloudAnalyticsParameter> parameters;
    parameters.reserve(dictionary.Size());
    for (const auto& [key, value] : dictionary) {
        // Only an exact 64-bit integer or double matches here; an int64 7 stays the number 7,
        // while other types fall through to their text.
        if (const auto* integer = std::get_if<std::int64_t>(&value.Value())) {
            parameters.push_back({key, *integer});
        } else if (const auto* number = std::get_if<double>(&value.Value())) {
            parameters.push_back({key, *number});
        } else {
            parameters.push_back({key, value.Text()});
        }
    }
    return parameters;
}

// The flag keeps an event sent with an empty dictionary distinct from one sent without parameters,
// which an empty list alone could not show.
void FirebaseAnalyticsImplementation::LogWhenReady(std::string eventName, std::vector<CloudAnalyticsParameter> parameters,
                                                   bool withParameters) {
    if (!_sdk) return;
    FirebaseAnalytics& firebase = FirebaseAnalytics::Instance();
    if (firebase.IsInitialized()) {
        if (withParameters) {
            _sdk->LogEvent(eventName, parameters);
        } else {
            _sdk->LogEvent(eventName);
        }
        return;
    }
    // The callback owns the SDK pointer, the name and the parameters and does not capture this, so
    // it can still run after the adapter is gone.
    firebase.CallWhenInitialized(
        [sdk = _sdk, eventName = std::move(eventName), parameters = std::move(parameters), withParameters] {
            if (withParameters) {
                sdk->LogEvent(eventName, parameters);
            } else {
                sdk->LogEvent(eventName);
            }
        });
}

void FirebaseAnalyticsImplementation::SendEvent(const std::string& eventName) { LogWhenReady(eventName, {}, false); }

void FirebaseAnalyticsImplementation::SendEvent(const std::string& eventName, const AnalyticsParameters& dictionary) {
    LogWhenReady(eventName, Parameters(dictionary), true);
}

void FirebaseAnalyticsImplementation::SendAdRevenue(const AnalyticsAdRevenueInfo& info) {
    using Keys = AnalyticsKeys::AdRevenue::Parameters;
    LogWhenReady(ICloudAnalyticsSdk::EventPurchase,
                 {{Keys::Currency, info.Currency},
                  {Keys::AdUnitIdentifier, info.AdUnitIdentifier},
                  {Keys::NetworkName, info.NetworkName},
                  {Keys::Value, info.Value},
                  {Keys::Location, info.Location},
                  {Keys::Placement, info.Placement}},
                 true);
}
