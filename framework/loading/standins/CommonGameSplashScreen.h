#pragma once
// A minimal splash screen: shows for `_duration` seconds of real time (at once without the
// animation) and then calls the info's splash callback once.
#include "engine/core/Component.h"
#include "framework/loading/StartupScreens.h"

class CommonGameSplashScreen : public engine::Behaviour, public GameLoading::ISplashScreen {
    ENGINE_CLASS(CommonGameSplashScreen, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<CommonGameSplashScreen>& fields);

    void Create() override {}
    void Initialize(const CommonGameSplashScreenShowInfo& info) override { _info = info; }
    void Show() override;
    float Duration() const override { return _duration; }
    bool IsShown() const { return _shown; }

private:
    void Finish();

    float _duration = 1.5f;
    CommonGameSplashScreenShowInfo _info;
    bool _shown = false;
};
