/*
 * Show switches the object on and, after a DelayManager wait, Finish switches it off and reports
 * back. Initialize has to come before Show, which reads the stored info.
 */
#include "framework/loading/standins/CommonGameSplashScreen.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "framework/time/DelayManager.h"

ENGINE_REGISTER(CommonGameSplashScreen);

void CommonGameSplashScreen::DeclareFields(engine::FieldList<CommonGameSplashScreen>& fields) {
    fields.Add("_duration", &CommonGameSplashScreen::_duration);
}

void CommonGameSplashScreen::Show() {
    _shown = true;
    GetGameObject()->SetActive(true);
    if (!_info.ShouldShowWithAnimation || _duration <= 0) {
        Finish();
        return;
    }
    // The wait holds a reference, not a bare pointer, so a splash destroyed in the meantime is
    // skipped.
    const engine::Ref<CommonGameSplashScreen> self(this);
    DelayManager::Instance()->ExecuteInTimeUnscaled(_duration, [self] {
        if (CommonGameSplashScreen* splash = self.Get()) splash->Finish();
    });
}

void CommonGameSplashScreen::Finish() {
    _shown = false;
    GetGameObject()->SetActive(false);
    // Moved out and cleared before the call, so a second Finish finds nothing to call.
    auto callback = std::move(_info.SplashCallback);
    _info.SplashCallback = nullptr;
    if (callback) callback();
}
