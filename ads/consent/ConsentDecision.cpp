/*
 * Derives the ad consent from the saved acceptance and the popup answer held in memory; an
 * acceptance outranks the popup answer.
 */
#include "ads/consent/ConsentDecision.h"

#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"

namespace Gdpr {

bool ConsentDecision::IsAccepted() const { return engine::Runtime::Current().Save().Load(AcceptStorageKey, false); }

void ConsentDecision::Accept() {
    if (IsAccepted()) return;
    engine::Runtime::Current().Save().Save(AcceptStorageKey, true);
    OnChanged.Raise();
}

void ConsentDecision::SetPopupRequired(bool isRequired) {
    if (_isPopupRequired == isRequired) return;
    _isPopupRequired = isRequired;
    OnChanged.Raise();
}

AdUserConsent ConsentDecision::UserConsent() const {
    if (IsAccepted()) return AdUserConsent::Granted;
    // An unset optional is not equal to false, so a popup question still unanswered falls through
    // to Denied.
    if (_isPopupRequired == false) return AdUserConsent::NotApplicable;
    return AdUserConsent::Denied;
}

}  // namespace Gdpr
