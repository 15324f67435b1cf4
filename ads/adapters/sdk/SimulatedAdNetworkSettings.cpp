/*
 * Registers the settings asset and ties a text name to each field of the asset and of the fill
 * struct nested in it.
 */
#include "ads/adapters/sdk/SimulatedAdNetworkSettings.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(SimulatedAdNetworkSettings);

void SimulatedAdUnitFill::DeclareFields(engine::FieldList<SimulatedAdUnitFill>& fields) {
    // The names are plain text apart from the members: renaming a member leaves its name as it
    // was, and a new member is not listed until it is added here.
    fields.Add("HasFill", &SimulatedAdUnitFill::HasFill)
        .Add("LoadSeconds", &SimulatedAdUnitFill::LoadSeconds)
        .Add("FailedLoadsFirst", &SimulatedAdUnitFill::FailedLoadsFirst)
        .Add("DisplayFails", &SimulatedAdUnitFill::DisplayFails)
        .Add("ShowSeconds", &SimulatedAdUnitFill::ShowSeconds)
        .Add("IsClicked", &SimulatedAdUnitFill::IsClicked)
        .Add("Revenue", &SimulatedAdUnitFill::Revenue);
}

void SimulatedAdNetworkSettings::DeclareFields(engine::FieldList<SimulatedAdNetworkSettings>& fields) {
    // Rewarded, Interstitial and Banner share the type SimulatedAdUnitFill, so the same seven
    // fields exist once per ad kind.
    fields.Add("InitializeSeconds", &SimulatedAdNetworkSettings::InitializeSeconds)
        .Add("CountryCode", &SimulatedAdNetworkSettings::CountryCode)
        .Add("NetworkName", &SimulatedAdNetworkSettings::NetworkName)
        .Add("BannerHeight", &SimulatedAdNetworkSettings::BannerHeight)
        .Add("Rewarded", &SimulatedAdNetworkSettings::Rewarded)
        .Add("Interstitial", &SimulatedAdNetworkSettings::Interstitial)
        .Add("Banner", &SimulatedAdNetworkSettings::Banner);
}
