/*
 * Exposes the screen's state, a background sprite and a progress value, through read-only
 * accessors. Create has nothing to set up, so the work belongs to Initialize and Show, and
 * Progress reads 0 until it is first set.
 */
#pragma once
// A minimal loading screen: follows the loading entry point's progress.
#include "engine/core/Component.h"
#include "engine/media/Sprite.h"
#include "framework/loading/StartupScreens.h"

class CommonGameLoadingScreen : public engine::Behaviour, public GameLoading::ILoadingScreen {
    ENGINE_CLASS(CommonGameLoadingScreen, engine::Behaviour)

public:
    void Create() override {}
    void Initialize(const CommonGameLoadingScreenShowInfo& info) override;
    void Show() override;
    float Progress() const { return _progress; }
    const engine::Sprite* Background() const { return _background.Get(); }

private:
    engine::Ref<engine::Sprite> _background;
    float _progress = 0;
};
