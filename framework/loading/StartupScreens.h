#pragma once
// What the loading entry point needs of the splash and loading screens. The screens
// themselves belong to the interface layer above the framework, which implements these.
#include <functional>

#include "engine/core/Object.h"
#include "framework/loading/ILoadingGameController.h"
#include "framework/screens/ScreenBaseShowInfo.h"

class CommonGameSplashScreenShowInfo : public ScreenBaseShowInfo {
public:
    // Called once when the splash has ended.
    std::function<void()> SplashCallback;
};

namespace engine {
class Sprite;
}

class CommonGameLoadingScreenShowInfo : public ScreenBaseShowInfo {
public:
    GameLoading::ILoadingGameController* LoadingGameController = nullptr;
    engine::Ref<engine::Sprite> LoadingSprite;
};

namespace GameLoading {

class ISplashScreen {
public:
    virtual ~ISplashScreen() = default;
    virtual void Create() = 0;
    virtual void Initialize(const CommonGameSplashScreenShowInfo& info) = 0;
    virtual void Show() = 0;
    // The plain sum of the lengths and delays of its animation entries, in seconds.
    virtual float Duration() const = 0;
};

class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    virtual void Create() = 0;
    virtual void Initialize(const CommonGameLoadingScreenShowInfo& info) = 0;
    virtual void Show() = 0;
};

}  // namespace GameLoading
