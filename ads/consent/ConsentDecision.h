#pragma once
// What the player has settled about consent to personalised ads, for the ad network: the
// saved acceptance of the privacy policy ("is_privacy_policy_accepted", read at every call),
// and, for this run, whether the consent step found that this player needs the popup at all.
// Nothing here treats "the consent step has started" as consent: before an acceptance or a
// "no popup" answer the network is told Denied. The consent step writes its answers here
// (SetPopupRequired, Accept); OnChanged follows every change. Main thread only.
#include <optional>

#include "ads/adapters/sdk/AdUserConsent.h"
#include "engine/core/Event.h"
#include "framework/singletons/Singleton.h"

namespace Gdpr {

class ConsentDecision : public Singleton<ConsentDecision> {
public:
    static constexpr const char* ClassName = "ConsentDecision";
    static constexpr const char* AcceptStorageKey = "is_privacy_policy_accepted";

    engine::Event<> OnChanged;

    bool IsAccepted() const;
    // Saves the acceptance; raises OnChanged when it was not saved before.
    void Accept();
    // None until the consent step has asked whether this player needs the popup.
    std::optional<bool> IsPopupRequired() const { return _isPopupRequired; }
    void SetPopupRequired(bool isRequired);

    // Granted after an acceptance (this run or an earlier one), NotApplicable when no popup is
    // needed here, Denied otherwise.
    AdUserConsent UserConsent() const;
    // The popup is needed and not yet accepted: an ad network should not start before the
    // player has answered.
    bool IsAwaitingAcceptance() const { return _isPopupRequired == true && !IsAccepted(); }

private:
    std::optional<bool> _isPopupRequired;
};

}  // namespace Gdpr
