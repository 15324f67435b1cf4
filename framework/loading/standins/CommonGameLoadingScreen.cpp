/*
 * Keeps the background and the latest progress value for the loading screen, and activates its
 * object when shown.
 */
#include "framework/loading/standins/CommonGameLoadingScreen.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER(CommonGameLoadingScreen);

void CommonGameLoadingScreen::Initialize(const CommonGameLoadingScreenShowInfo& info) {
    _background = info.LoadingSprite;
    // The background is kept even without a controller.
    if (info.LoadingGameController == nullptr) return;
    info.LoadingGameController->OnGameLoading().Add(this, [this](float progress) { _progress = progress; });
}

void CommonGameLoadingScreen::Show() { GetGameObject()->SetActive(true); }
