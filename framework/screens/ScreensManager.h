#pragma once
// Owns every screen and popup of the interface: each is made once, on first use, from the
// template found by class name among `screensAssets`, under `screensTransform`, and never
// destroyed. One current screen at a time: a new one is shown only after the old one has
// completed its hide, and when several shows are asked for during one hide the latest wins
// (the others do nothing). Popups are a list, the last on top; they never change the current
// screen. The universal overlay is kept above the screens that ask for it. The blocker is a
// popup like the others: BlockUi puts it on top and any hide whose info has
// ShouldUnBlockUiOnHide (the default) takes it out of the list again.
// Manager operations given no info use the default one. Main thread only; continuations hold
// handles and do nothing once the manager or their screen is gone.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "framework/assets/ResourceAssetLink.h"
#include "framework/screens/FpsCounterScreen.h"
#include "framework/screens/PopupBase.h"
#include "framework/screens/ScreenBase.h"
#include "framework/screens/ShowedPopupInfo.h"
#include "framework/singletons/SingletonMonoBehaviour.h"

class ScreensManager : public SingletonMonoBehaviour<ScreensManager> {
    ENGINE_CLASS(ScreensManager, SingletonMonoBehaviour<ScreensManager>)

public:
    using Link = Quenlow::ResourcesFramework::ResourceAssetLink;
    using Callback = std::function<void()>;

    static void DeclareFields(engine::FieldList<ScreensManager>& fields);

    engine::Event<bool> OnUiActivityChanged;

    void Initialize() override;

    // The instance of T, made from its template on first use; null, with "Can't find screen "
    // + the class name, when there is neither an instance nor a link.
    template <class T>
    T* GetScreen() {
        static_assert(std::is_base_of_v<ScreenBase, T>, "screens and popups derive from ScreenBase");
        return static_cast<T*>(GetScreenOfType(T::StaticClass()));
    }
    // GetScreen for a type known only at run time.
    ScreenBase* GetScreenByType(const engine::ClassInfo& type);

    template <class T>
    T* ShowScreen(ScreenBaseShowInfoPtr data = nullptr) {
        T* screen = GetScreen<T>();
        return screen ? ShowScreen<T>(screen, std::move(data)) : nullptr;
    }
    template <class T>
    T* ShowScreen(T* screen, ScreenBaseShowInfoPtr data = nullptr) {
        if (screen != nullptr && screen->GetGameObject()->IsTemplate()) screen = GetScreen<T>();
        if (screen == nullptr) return nullptr;
        ShowScreenInstance(*screen, std::move(data));
        return screen;
    }
    // The instance (or, for a template, the managed instance of its class) shown as the
    // current screen.
    ScreenBase* ShowScreen(ScreenBase* screen, ScreenBaseShowInfoPtr data = nullptr);

    // The callback runs once the current screen has completed its hide (at once without one).
    void HideCurrentScreen(Callback callback = nullptr, const ScreenBaseHideInfo& data = {});
    template <class T>
    void HideScreen(const ScreenBaseHideInfo& data = {}) {
        if (T* screen = GetScreen<T>()) HideScreen(*screen, data);
    }
    void HideScreen(ScreenBase& screen, const ScreenBaseHideInfo& data = {});

    template <class T>
    T* ShowPopup(ScreenBaseShowInfoPtr data = nullptr) {
        T* popup = GetScreen<T>();
        return popup ? ShowPopup<T>(popup, std::move(data)) : nullptr;
    }
    template <class T>
    T* ShowPopup(T* popup, ScreenBaseShowInfoPtr data = nullptr) {
        if (popup != nullptr && popup->GetGameObject()->IsTemplate()) popup = GetScreen<T>();
        if (popup == nullptr) return nullptr;
        ShowPopupInstance(*popup, std::move(data));
        return popup;
    }
    template <class T>
    void HidePopup(const ScreenBaseHideInfo& data = {}) {
        if (auto* popup = dynamic_cast<PopupBase*>(GetScreen<T>())) HidePopup(popup, data);
    }
    // Nothing when the popup is not in the list of shown popups.
    void HidePopup(PopupBase* popup, const ScreenBaseHideInfo& data = {});

    void BlockUi();
    void UnBlockUi();

    template <class T>
    T* GetCurrentScreen() const {
        return dynamic_cast<T*>(currentScreen.Get());
    }
    template <class T>
    T* GetUniversalScreen() const {
        return dynamic_cast<T*>(universalScreen.Get());
    }
    ScreenBase* CurrentScreen() const { return currentScreen.Get(); }
    ScreenBase* UniversalScreen() const { return universalScreen.Get(); }
    PopupBase* Blocker() const { return uiBlocker.Get(); }
    FpsCounterScreen* FpsCounter() const { return fpsCounterScreen.Get(); }
    const std::vector<ShowedPopupInfo>& ShowedPopups() const { return showedPopups; }
    bool IsPopupShowed(const PopupBase& popup) const;
    const std::vector<engine::Ref<ScreenBase>>& ExistedScreens() const { return existedScreens; }

    engine::Camera* GuiCamera() const { return guiCamera.Get(); }
    engine::Canvas* MainCanvas() const { return mainCanvas.Get(); }
    engine::CanvasGroup* MainCanvasGroup() const { return mainCanvasGroup.Get(); }
    // Invisible, not disabled: the main canvas group's alpha follows the flag.
    bool IsUiActive() const { return isUiActive; }
    void SetIsUiActive(bool isActive);
    void SetIsFpsCounterAvailable(bool isAvailable);
    // Switches all interface input: the event system's object is activated or deactivated.
    void SetActiveEventSystem(bool isActive);

    // Creates every screen of `screensAssets` ahead of use, one link at a time, spread out
    // over scaled time so that no frame makes more than one.
    void LoadAllScreensAsync();

private:
    ScreenBase* GetScreenOfType(const engine::ClassInfo& type);
    ScreenBase* FindExisted(const std::string& screenName) const;
    ScreenBase* InitializeScreen(const engine::GameObject& screenTemplate, const engine::ClassInfo& type);
    void ShowScreenInstance(ScreenBase& screen, ScreenBaseShowInfoPtr data);
    void ShowPopupInstance(PopupBase& popup, ScreenBaseShowInfoPtr data);
    void ShowFinish(ScreenBase& screen, const ScreenBaseShowInfoPtr& data);
    void HideFinish(ScreenBase& screen, const ScreenBaseHideInfo& data);
    void RefreshSiblingOrder();
    void HideUniversalScreen();
    bool HasUniversalScreen(const ScreenBase& screen) const;
    engine::Routine LoadAllScreensRoutine();

    engine::Ref<ScreenBase> universalScreenPrefab;
    engine::Ref<PopupBase> uiBlockerPrefab;
    Link fpsCounterAsset;
    std::vector<Link> screensAssets;
    std::vector<Link> screensAssetsWithUniversalScreen;
    engine::Ref<engine::Transform> screensTransform;
    engine::Ref<engine::Camera> guiCamera;
    engine::Ref<engine::Canvas> mainCanvas;
    engine::Ref<engine::CanvasGroup> mainCanvasGroup;
    engine::Ref<engine::EventSystem> eventSystem;

    std::vector<engine::Ref<ScreenBase>> existedScreens;
    std::vector<ShowedPopupInfo> showedPopups;
    std::vector<std::string> screensNamesWithUniversalScreen;
    engine::Ref<ScreenBase> universalScreen;
    engine::Ref<ScreenBase> currentScreen;
    engine::Ref<PopupBase> uiBlocker;
    engine::Ref<FpsCounterScreen> fpsCounterScreen;
    bool isUiActive = true;
    // Bumped by every show request; a continuation of an older request does nothing.
    std::uint64_t _showRequest = 0;
};
