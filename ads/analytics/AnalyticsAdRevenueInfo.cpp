/*
 * Builds the log text of one ad payment, with no line break after the last field.
 */
#include "ads/analytics/AnalyticsAdRevenueInfo.h"

#include "engine/text/TextFormat.h"

std::string AnalyticsAdRevenueInfo::ToString() const {
    // Only Value goes through Format; the texts are joined directly, so braces in them are not
    // read as placeholders.
    return "<color=cyan>AdUnitIdentifier: " + AdUnitIdentifier + "</color>\n<color=cyan>Currency: " + Currency +
           "</color>\n<color=cyan>NetworkName: " + NetworkName + "</color>\n" +
           engine::Format("<color=cyan>Value: {0}</color>\n", Value) + "<color=cyan>Placement: " + Placement +
           "</color>\n<color=cyan>Location: " + Location + "</color>";
}
