/*
 * Turns requests for a class into live screen objects and runs their shows and hides. A request
 * looks for an existing object by name and otherwise copies the linked template. Screens then pass
 * through ShowScreenInstance, HideCurrentScreen and ShowFinish, while popups go straight from
 * ShowPopupInstance to ShowFinish. Initialize has to run first, as it makes the overlay and the
 * blocker that later calls use. Calls into a screen can run code that destroys it or the manager,
 * so handles are tested again after many of them.
 */
#include "framework/screens/ScreensManager.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/text/TextFormat.h"
#include "framework/helpers/MonoBehaviourUtils.h"
#include "framework/time/DelayManager.h"

ENGINE_REGISTER(ScreensManager);

void ScreensManager::DeclareFields(engine::FieldList<ScreensManager>& fields) {
    fields.Add("universalScreenPrefab", &ScreensManager::universalScreenPrefab)
        .Add("uiBlockerPrefab", &ScreensManager::uiBlockerPrefab)
        .Add("fpsCounterAsset", &ScreensManager::fpsCounterAsset)
        .Add("screensAssets", &ScreensManager::screensAssets)
        .Add("screensAssetsWithUniversalScreen", &ScreensManager::screensAssetsWithUniversalScreen)
        .Add("screensTransform", &ScreensManager::screensTransform)
        .Add("guiCamera", &ScreensManager::guiCamera)
        .Add("mainCanvas", &ScreensManager::mainCanvas)
        .Add("mainCanvasGroup", &ScreensManager::mainCanvasGroup)
        .Add("eventSystem", &ScreensManager::eventSystem);
}

namespace {

// Entries are keyed by the popup's transform.
template <class Popups>
auto FindShowedPopup(Popups& popups, const PopupBase& popup) {
    const engine::Transform* key = &popup.GetTransform();
    return std::find_if(popups.begin(), popups.end(), [key](const ShowedPopupInfo& info) { return info.Transform.Get() == key; });
}

// A null info is replaced by a new default one, whose animation flag is true, so screens shown
// through here are initialised with an object.
ScreenBaseShowInfoPtr OrDefault(ScreenBaseShowInfoPtr data) {
    return data ? std::move(data) : std::make_shared<ScreenBaseShowInfo>();
}

// Takes the first live component of the class or of one derived from it. The static cast is valid
// only while callers pass a class derived from ScreenBase.
ScreenBase* ScreenComponentOf(const engine::GameObject& object, const engine::ClassInfo& type) {
    for (engine::Component* component : object.Components())
        if (component != nullptr && component->IsAlive() && component->GetClass().IsA(type)) return static_cast<ScreenBase*>(component);
    return nullptr;
}

}  // namespace

void ScreensManager::Initialize() {
    SingletonMonoBehaviour<ScreensManager>::Initialize();
    screensNamesWithUniversalScreen.clear();
    // Names are copied out of the links once, so HasUniversalScreen compares plain strings.
    for (const Link& link : screensAssetsWithUniversalScreen)
        if (!link.IsEmpty()) screensNamesWithUniversalScreen.push_back(link.Name());
    if (const ScreenBase* universal = universalScreenPrefab.Get()) {
        universalScreen = InitializeScreen(*universal->GetGameObject(), universal->GetClass());
        if (ScreenBase* screen = universalScreen.Get()) screen->Hide(std::nullopt);
    }
    if (const PopupBase* blocker = uiBlockerPrefab.Get()) {
        uiBlocker = static_cast<PopupBase*>(InitializeScreen(*blocker->GetGameObject(), blocker->GetClass()));
    }
}

// Matches on the object's name, which InitializeScreen sets. Renaming a live screen object would
// make the next request build a second copy.
ScreenBase* ScreensManager::FindExisted(const std::string& screenName) const {
    for (const engine::Ref<ScreenBase>& existed : existedScreens) {
        ScreenBase* screen = existed.Get();
        if (screen != nullptr && screen->GetGameObject()->GetName() == screenName) return screen;
    }
    return nullptr;
}

ScreenBase* ScreensManager::GetScreenOfType(const engine::ClassInfo& type) {
    const std::string& screenName = type.Name();
    if (ScreenBase* existed = FindExisted(screenName)) {
        if (existed->GetClass().IsA(type)) return existed;
        // The registered component may be a different one from the class asked for, so the other
        // components on the same object are tried before giving up.
        if (ScreenBase* typed = ScreenComponentOf(*existed->GetGameObject(), type)) return typed;
        engine::LogError("ScreensManager: the screen object '" + screenName + "' holds no " + screenName);
        return nullptr;
    }
    for (Link& link : screensAssets) {
        if (link.IsEmpty() || link.Name() != screenName) continue;
        auto* screenTemplate = dynamic_cast<engine::GameObject*>(link.LoadedAsset());
        if (screenTemplate == nullptr) {
            engine::LogError("ScreensManager: the link of screen " + screenName + " loads no template");
            return nullptr;
        }
        return InitializeScreen(*screenTemplate, type);
    }
    engine::LogError("Can't find screen " + screenName);
    return nullptr;
}

ScreenBase* ScreensManager::GetScreenByType(const engine::ClassInfo& type) {
    if (!type.IsA(ScreenBase::StaticClass())) {
        engine::LogError(engine::Format("{0} must derived from ScreenBase. Or:\n{1}", type.Name(),
                                        type.Name() + " is not a class derived from ScreenBase"));
        return nullptr;
    }
    return GetScreenOfType(type);
}

ScreenBase* ScreensManager::InitializeScreen(const engine::GameObject& screenTemplate, const engine::ClassInfo& type) {
    const std::string name = MonoBehaviourUtils::OriginalName(screenTemplate);
    // Checked on the template before copying, so a template of the wrong class leaves no stray
    // object in the scene.
    if (ScreenComponentOf(screenTemplate, type) == nullptr) {
        engine::LogError("ScreensManager: the template '" + name + "' has no " + type.Name() + " component");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(screenTemplate, screensTransform.Get());
    ScreenBase* screen = copy ? ScreenComponentOf(*copy, type) : nullptr;
    if (screen == nullptr) {
        engine::LogError("ScreensManager: the copy of screen '" + name + "' could not be made");
        return nullptr;
    }
    copy->SetName(name);
    // Registered before Create runs: if Create asks for this same screen, the lookup finds this
    // copy and does not make another.
    existedScreens.emplace_back(screen);
    // Create and the hide after it may destroy the screen. The handle then reads as null, and null
    // is what the caller gets.
    const engine::Ref<ScreenBase> handle(screen);
    screen->Create();
    // The screen's own hide, not the manager's: making a screen must not release the blocker.
    if (handle) screen->Hide(ScreenBaseHideInfo{.IsCreationHide = true, .ShouldHideWithAnimation = false, .ShouldUnBlockUiOnHide = true});
    return handle.Get();
}

ScreenBase* ScreensManager::ShowScreen(ScreenBase* screen, ScreenBaseShowInfoPtr data) {
    // A template is never shown itself; the managed copy of its class takes its place.
    if (screen != nullptr && screen->GetGameObject()->IsTemplate()) screen = GetScreenOfType(screen->GetClass());
    if (screen == nullptr) return nullptr;
    ShowScreenInstance(*screen, std::move(data));
    return screen;
}

void ScreensManager::ShowScreenInstance(ScreenBase& screen, ScreenBaseShowInfoPtr data) {
    const std::uint64_t request = ++_showRequest;
    // Must be read before HideCurrentScreen, which clears currentScreen. Showing the current
    // screen again hides it first and shows it at the end of the frame.
    const bool shouldWaitFrame = currentScreen.Get() == &screen;
    const engine::Ref<ScreensManager> self(this);
    const engine::Ref<ScreenBase> target(&screen);
    // The request number is compared here as well as after the hide, because another show can
    // arrive while this one waits for the end of the frame. If requests 2 and 3 are both made
    // during one hide, both callbacks run, but 2 no longer equals _showRequest, so only the screen
    // of request 3 is shown.
    auto finish = [self, target, request, data] {
        ScreensManager* manager = self.Get();
        ScreenBase* shown = target.Get();
        if (manager == nullptr || shown == nullptr || request != manager->_showRequest) return;
        manager->currentScreen = shown;
        manager->ShowFinish(*shown, OrDefault(data));
    };
    HideCurrentScreen([self, request, shouldWaitFrame, finish] {
        ScreensManager* manager = self.Get();
        if (manager == nullptr || request != manager->_showRequest) return;
        if (shouldWaitFrame) {
            DelayManager::Instance()->ExecuteInEndOnFrame(finish);
        } else {
            finish();
        }
    });
}

void ScreensManager::HideCurrentScreen(Callback callback, const ScreenBaseHideInfo& data) {
    ScreenBase* current = currentScreen.Get();
    if (current == nullptr) {
        // The handle may still refer to a destroyed screen, so it is reset before the callback
        // runs.
        currentScreen = nullptr;
        if (callback) callback();
        return;
    }
    const engine::Ref<ScreenBase> hidden(current);
    if (!current->IsActive()) {
        // Hidden by other code: it will report no hide any more, so it counts as hidden now.
        HideFinish(*current, data);
        if (currentScreen == hidden) currentScreen = nullptr;
        if (callback) callback();
        return;
    }
    const engine::Ref<ScreensManager> self(this);
    // Subscribed before the hide starts, since a hide that completes inside the call would
    // otherwise go unnoticed. currentScreen is cleared only if it still holds the screen that was
    // hidden, so a newer one is kept.
    current->OnHide.Add(this, [self, hidden, callback = std::move(callback)] {
        ScreensManager* manager = self.Get();
        if (manager == nullptr) return;
        if (manager->currentScreen == hidden) manager->currentScreen = nullptr;
        if (callback) callback();
    });
    // Already on its way out: its completion serves this request too, and hiding it again
    // would restart its animation.
    if (current->IsHiding()) return;
    HideFinish(*current, data);
}

void ScreensManager::HideScreen(ScreenBase& screen, const ScreenBaseHideInfo& data) {
    // Cleared before the hide rather than on its completion, so a show requested meanwhile finds
    // no current screen and does not wait for this one.
    if (currentScreen.Get() == &screen) currentScreen = nullptr;
    HideFinish(screen, data);
}

bool ScreensManager::HasUniversalScreen(const ScreenBase& screen) const {
    return std::find(screensNamesWithUniversalScreen.begin(), screensNamesWithUniversalScreen.end(), screen.ScreenName()) !=
           screensNamesWithUniversalScreen.end();
}

// Initialize comes before Show, so the screen has its data when it appears. The overlay follows
// without animation, for popups as well as screens, and the order is refreshed last because
// showing it must not leave it above a popup that does not use it.
void ScreensManager::ShowFinish(ScreenBase& screen, const ScreenBaseShowInfoPtr& data) {
    const engine::Ref<ScreensManager> self(this);
    const engine::Ref<ScreenBase> handle(&screen);
    screen.Initialize(data);
    if (!handle) return;
    screen.Show();
    if (!self || !handle) return;
    ScreenBase* universal = universalScreen.Get();
    if (universal == nullptr || !HasUniversalScreen(screen)) return;
    auto overlayInfo = std::make_shared<ScreenBaseShowInfo>();
    overlayInfo->ShouldShowWithAnimation = false;
    universal->Initialize(overlayInfo);
    universal->Show();
    if (self) RefreshSiblingOrder();
}

void ScreensManager::HideFinish(ScreenBase& screen, const ScreenBaseHideInfo& data) {
    const engine::Ref<ScreensManager> self(this);
    if (HasUniversalScreen(screen)) HideUniversalScreen();
    screen.Hide(data);
    if (self && data.ShouldUnBlockUiOnHide) UnBlockUi();
}

void ScreensManager::HideUniversalScreen() {
    if (ScreenBase* universal = universalScreen.Get()) universal->Hide(std::nullopt);
}

bool ScreensManager::IsPopupShowed(const PopupBase& popup) const {
    return FindShowedPopup(showedPopups, popup) != showedPopups.end();
}

void ScreensManager::ShowPopupInstance(PopupBase& popup, ScreenBaseShowInfoPtr data) {
    engine::Transform* key = &popup.GetTransform();
    // With popups A, B, C in the list, showing A again rotates it to B, C, A, and moving the
    // transform last makes the scene agree.
    const auto entry = FindShowedPopup(showedPopups, popup);
    if (entry != showedPopups.end()) {
        // The list keeps sibling order: the raised popup is the top one from now on.
        std::rotate(entry, entry + 1, showedPopups.end());
        key->SetAsLastSibling();
        // Shown and not on its way out: only raised. A popup hidden (or hiding) behind the
        // list's back is shown again below, as a new entry would be.
        if (popup.IsActive() && !popup.IsHiding()) return;
    } else {
        showedPopups.push_back(ShowedPopupInfo{key, &popup});
        key->SetAsLastSibling();
    }
    ShowFinish(popup, OrDefault(std::move(data)));
}

void ScreensManager::HidePopup(PopupBase* popup, const ScreenBaseHideInfo& data) {
    if (popup == nullptr) return;
    const auto entry = FindShowedPopup(showedPopups, *popup);
    if (entry == showedPopups.end()) return;
    // Erased before the hide. UnBlockUi hides the blocker with a default info, which asks for
    // unblocking again; the nested call finds the blocker gone from the list, and the recursion
    // ends there.
    showedPopups.erase(entry);
    const engine::Ref<ScreensManager> self(this);
    popup->Hide(data);
    if (!self) return;
    if (data.ShouldUnBlockUiOnHide) UnBlockUi();
    if (self) RefreshSiblingOrder();
}

void ScreensManager::BlockUi() {
    PopupBase* blocker = uiBlocker.Get();
    if (blocker == nullptr) {
        engine::LogWarning("ScreensManager: BlockUi without a blocker template (uiBlockerPrefab); input stays open");
        return;
    }
    ShowPopupInstance(*blocker, nullptr);
}

void ScreensManager::UnBlockUi() {
    // Through HidePopup, so the blocker leaves the list and the next BlockUi shows it again.
    if (PopupBase* blocker = uiBlocker.Get(); blocker != nullptr && IsPopupShowed(*blocker)) HidePopup(blocker, ScreenBaseHideInfo{});
}

// The overlay is raised first and the top popup after it, so the popup ends up above unless it
// uses the overlay itself. HidePopup relies on this to hide the overlay: that happens once no
// popup is left and the current screen does not use it.
void ScreensManager::RefreshSiblingOrder() {
    ScreenBase* universal = universalScreen.Get();
    if (universal != nullptr) universal->GetTransform().SetAsLastSibling();
    // Entries of destroyed popups go first, so the last entry can be dereferenced below.
    std::erase_if(showedPopups, [](const ShowedPopupInfo& info) { return !info.Popup || !info.Transform; });
    if (!showedPopups.empty()) {
        PopupBase* top = showedPopups.back().Popup.Get();
        if (!HasUniversalScreen(*top)) top->GetTransform().SetAsLastSibling();
        return;
    }
    const ScreenBase* current = currentScreen.Get();
    if (current == nullptr || !HasUniversalScreen(*current)) HideUniversalScreen();
}

void ScreensManager::SetIsUiActive(bool isActive) {
    isUiActive = isActive;
    if (engine::CanvasGroup* group = mainCanvasGroup.Get()) group->SetAlpha(isActive ? 1.0f : 0.0f);
    // Raised on every call, even when the flag keeps its value.
    OnUiActivityChanged.Raise(isActive);
}

void ScreensManager::SetIsFpsCounterAvailable(bool isAvailable) {
    if (fpsCounterAsset.IsEmpty()) return;
    // The counter is made on the first call, even one passing false; later calls only switch it.
    if (!fpsCounterScreen) {
        auto* counterTemplate = dynamic_cast<engine::GameObject*>(fpsCounterAsset.LoadedAsset());
        if (counterTemplate == nullptr) {
            engine::LogError("ScreensManager: field 'fpsCounterAsset': no frame-rate counter template");
            return;
        }
        // On its own, never as the current screen: it stays over whatever is shown.
        auto* counter = static_cast<FpsCounterScreen*>(InitializeScreen(*counterTemplate, FpsCounterScreen::StaticClass()));
        if (counter == nullptr) return;
        fpsCounterScreen = counter;
        const engine::Ref<FpsCounterScreen> handle(counter);
        counter->Initialize(std::make_shared<ScreenBaseShowInfo>());
        if (handle) counter->Show();
    }
    if (FpsCounterScreen* counter = fpsCounterScreen.Get()) counter->SwitchActivity(isAvailable);
}

void ScreensManager::SetActiveEventSystem(bool isActive) {
    engine::EventSystem* system = eventSystem.Get();
    if (system == nullptr) {
        engine::LogWarning("ScreensManager: field 'eventSystem' is empty; interface input can't be switched");
        return;
    }
    system->GetGameObject()->SetActive(isActive);
}

void ScreensManager::LoadAllScreensAsync() { engine::Runtime::Current().Routines().Start(this, LoadAllScreensRoutine()); }

engine::Routine ScreensManager::LoadAllScreensRoutine() {
    // The routine belongs to this component and stops with it, so `this` outlives every step.
    for (std::size_t i = 0; i < screensAssets.size(); ++i) {
        co_await screensAssets[i].LoadAsyncTask();
        // Half a second passes before and after each creation, so ten links take at least ten
        // seconds.
        co_await engine::WaitForSeconds{0.5f};
        Link& link = screensAssets[i];
        auto* screenTemplate = dynamic_cast<engine::GameObject*>(link.LoadedAsset());
        // Tested after the waits, because the screen may have been requested and made during them.
        if (screenTemplate != nullptr && FindExisted(link.Name()) == nullptr) {
            if (const ScreenBase* screen = screenTemplate->GetComponent<ScreenBase>())
                InitializeScreen(*screenTemplate, screen->GetClass());
        }
        co_await engine::WaitForSeconds{0.5f};
    }
}
