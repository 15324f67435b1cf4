/*
 * Runs the show and hide cycle of a screen, passing each step to its dependency screens before its
 * components. Show turns the visuals on once the components are shown. Hide marks the hide as
 * pending and hands it to SwitchActivity, which either waits for an animator state exit or
 * finishes at once through InvokeHideCallback. The _hidePending flag ties these together: it lets
 * a hide complete only once and lets a new Show cancel it. Calls into other screens and components
 * may destroy this one, so the loops over them stop when it is gone.
 */
#include "framework/screens/ScreenBase.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/ForEachWhileAlive.h"
#include "engine/core/GameObject.h"
#include "framework/values/AnimatorConstants.h"
#include "framework/values/StringUtils.h"

ENGINE_REGISTER(ScreenBase);

void ScreenBase::DeclareFields(engine::FieldList<ScreenBase>& fields) {
    fields.Add("screenCanvas", &ScreenBase::screenCanvas)
        .Add("raycaster", &ScreenBase::raycaster)
        .Add("animators", &ScreenBase::animators)
        .Add("showObjectsSwitcher", &ScreenBase::showObjectsSwitcher)
        .Add("showObjectsSwitcherWithScreenComponents", &ScreenBase::showObjectsSwitcherWithScreenComponents)
        .Add("_shouldAlwaysHideWithoutAnimation", &ScreenBase::_shouldAlwaysHideWithoutAnimation)
        .Add("_shouldControlIncativeComponents", &ScreenBase::_shouldControlIncativeComponents)
        .Add("controlElements", &ScreenBase::controlElements)
        .Add("dependencyScreens", &ScreenBase::dependencyScreens);
}

void ScreenBase::Awake() { FillReferences(); }

void ScreenBase::FillReferences() {
    if (!screenCanvas) screenCanvas = GetComponent<engine::Canvas>();
    if (!raycaster) raycaster = GetComponent<engine::GraphicRaycaster>();
}

bool ScreenBase::IsActive() const {
    const engine::Canvas* canvas = screenCanvas.Get();
    return canvas != nullptr && canvas->GetEnabled();
}

const std::string& ScreenBase::SnakeCaseScreenName() const {
    if (snakeCaseScreenName.empty()) snakeCaseScreenName = StringUtils::ToSnakeCase(ScreenName());
    return snakeCaseScreenName;
}

int ScreenBase::ActiveAnimatorsCount() const {
    int count = 0;
    for (const engine::Ref<engine::Animator>& animator : animators)
        if (const engine::Animator* live = animator.Get(); live != nullptr && live->IsActiveAndEnabled()) ++count;
    return count;
}

void ScreenBase::Create() {
    FillReferences();
    // Turns only the visuals off: no hide becomes pending and no event is raised.
    SwitchVisibility(false);
    screenComponents.clear();
    auto found = GetGameObject()->GetComponentsInChildren<IScreenComponent>(_shouldControlIncativeComponents);
    // The sort is stable, so components of equal Order keep the order they were found in: orders
    // 1, 0, 0 become 0, 0, 1 with the two zeros unswapped.
    std::stable_sort(found.begin(), found.end(),
                     [](const IScreenComponent* a, const IScreenComponent* b) { return a->Order() < b->Order(); });
    for (IScreenComponent* component : found) screenComponents.emplace_back(component);
    if (!engine::ForEachWhileAlive(this, dependencyScreens, [&](ScreenBase& screen) { screen.Create(); })) return;
    engine::ForEachWhileAlive(this, screenComponents, [&](IScreenComponent& live) { live.Create(); });
}

void ScreenBase::Initialize(const ScreenBaseShowInfoPtr& data) {
    // Kept because Show takes no argument and reads the animation choice from here; a null info
    // shows without animation.
    showData = data;
    if (!engine::ForEachWhileAlive(this, dependencyScreens, [&](ScreenBase& screen) { screen.Initialize(data); })) return;
    engine::ForEachWhileAlive(this, screenComponents, [&](IScreenComponent& live) { live.Initialize(data); });
}

void ScreenBase::Show() {
    // A screen on its way out (or hidden behind a pending hide by other code) is shown again:
    // otherwise the pending hide would turn this show into an invisible screen.
    if (_hidePending) {
        CancelPendingHide();
    } else if (IsActive()) {
        // Already shown with no hide pending: the components are not shown again and OnShown is
        // not raised.
        return;
    }
    wasShowed = true;
    const engine::Ref<ScreenBase> self(this);
    if (!engine::ForEachWhileAlive(this, dependencyScreens, [&](ScreenBase& screen) { screen.Show(); })) return;
    if (!engine::ForEachWhileAlive(this, screenComponents, [&](IScreenComponent& live) { live.Show(); })) return;
    // Gathered afresh on each show, and before SwitchActivity, which animates only when this list
    // is not empty.
    screenAnimatorBehaviours.clear();
    for (const engine::Ref<engine::Animator>& animator : animators)
        if (engine::Animator* live = animator.Get())
            for (StateMachineCustomBehaviour* behaviour : live->GetBehaviours<StateMachineCustomBehaviour>())
                screenAnimatorBehaviours.emplace_back(behaviour);
    // The canvas goes on before SwitchActivity sets the show trigger, so the animation plays on a
    // visible screen.
    SwitchVisibility(true);
    showObjectsSwitcherWithScreenComponents.SwitchActivity(true);
    SwitchActivity(true, showData != nullptr && showData->ShouldShowWithAnimation);
    // Walks a copy, which stays valid if an element's code changes controlElements.
    for (const engine::Ref<ScreenControlElementBase>& element : std::vector(controlElements)) {
        ScreenControlElementBase* live = element.Get();
        if (live == nullptr) continue;
        if (live->CanShow()) {
            live->TryShow();
        } else {
            live->ForceSwitchAvailability(false);
        }
        if (!self) return;
    }
    OnShown.RaiseOnce();
}

void ScreenBase::Hide(const OptionalScreenBaseHideInfo& data) {
    // The canvas stays enabled during an animated hide, so a second Hide passes this check. If it
    // asks for no animation it completes the hide at once, unless manual control is set.
    if (!IsActive()) return;
    hideData = data;
    // Must be set before SwitchActivity: an immediate hide completes inside that call, and
    // InvokeHideCallback does nothing without the flag.
    _hidePending = true;
    // An empty info gives false; a default info gives true unless the screen is set to hide
    // without animation.
    const bool animated = data.has_value() && data->ShouldHideWithAnimation && !_shouldAlwaysHideWithoutAnimation;
    const engine::Ref<ScreenBase> self(this);
    SwitchActivity(false, animated);
    if (!self) return;
    if (!engine::ForEachWhileAlive(this, dependencyScreens, [&](ScreenBase& screen) { screen.Hide(data); })) return;
    if (!engine::ForEachWhileAlive(this, screenComponents, [&](IScreenComponent& live) { live.Hide(); })) return;
    if (!engine::ForEachWhileAlive(this, controlElements, [&](ScreenControlElementBase& live) { live.Hide(); })) return;
    OnStartHide.RaiseOnce();
}

void ScreenBase::SwitchActivity(bool isActive, bool withAnimation) {
    // On a hide, input stops here at the start, while the visuals may stay until the animation
    // ends.
    if (engine::GraphicRaycaster* receiver = raycaster.Get()) receiver->SetEnabled(isActive);
    // An animated hide needs an active animator and a gathered behaviour to report the state exit.
    // Lacking either, it takes the immediate path below instead of waiting for an exit nothing
    // would report.
    if (withAnimation && ActiveAnimatorsCount() > 0 && !screenAnimatorBehaviours.empty()) {
        if (!isActive) {
            // A hide repeated during the animation starts over, without doubling the
            // subscriptions.
            DropHideSubscriptions();
            hidedAnimatorsCount = 0;
            const engine::Ref<ScreenBase> self(this);
            for (const engine::Ref<StateMachineCustomBehaviour>& behaviour : screenAnimatorBehaviours) {
                StateMachineCustomBehaviour* live = behaviour.Get();
                if (live == nullptr) continue;
                const engine::EventToken token = live->OnStateExitEvent.Add(this, [self] {
                    if (ScreenBase* screen = self.Get()) screen->OnHideStateExit();
                });
                _hideSubscriptions.emplace_back(behaviour, token);
            }
        }
        const std::string& trigger = isActive ? AnimatorConstants::SHOW_KEY : AnimatorConstants::HIDE_KEY;
        for (const engine::Ref<engine::Animator>& animator : animators)
            if (engine::Animator* live = animator.Get()) live->SetTrigger(trigger);
        return;
    }
    if (!isActive && !_manualControlHideCallback) InvokeHideCallback();
}

// With no hide pending, InvokeHideCallback returns early, so SwitchVisibility is what changes the
// visuals here and OnHide is not raised.
void ScreenBase::SwitchActivityCompletely(bool isActive) {
    const engine::Ref<ScreenBase> self(this);
    SwitchActivity(isActive, false);
    if (self) SwitchVisibility(isActive);
}

// The first exit completes the hide: with three behaviours subscribed, the count reaches 1 and the
// other two subscriptions are dropped.
void ScreenBase::OnHideStateExit() {
    ++hidedAnimatorsCount;
    DropHideSubscriptions();
    InvokeHideCallback();
}

void ScreenBase::DropHideSubscriptions() {
    for (auto& [behaviour, token] : _hideSubscriptions)
        if (StateMachineCustomBehaviour* live = behaviour.Get()) live->OnStateExitEvent.Remove(token);
    _hideSubscriptions.clear();
}

// Forgets the hide without completing it. OnHide is not raised, so its subscribers wait for the
// next hide that completes.
void ScreenBase::CancelPendingHide() {
    DropHideSubscriptions();
    _hidePending = false;
    // A "Hide" trigger not consumed yet would otherwise play the hide after the new show.
    for (const engine::Ref<engine::Animator>& animator : animators)
        if (engine::Animator* live = animator.Get()) live->ResetTrigger(AnimatorConstants::HIDE_KEY);
}

void ScreenBase::InvokeHideCallback() {
    if (!_hidePending) return;
    // Manual control lasts for one completed hide and must be set again for the next.
    _manualControlHideCallback = false;
    DropHideSubscriptions();
    // Cleared before the visuals change and OnHide is raised, so a handler that calls Show finds
    // no hide left to cancel.
    _hidePending = false;
    SwitchVisibility(false);
    showObjectsSwitcherWithScreenComponents.SwitchActivity(false);
    // Raised last because a handler may destroy the screen; no member is used afterwards.
    OnHide.RaiseOnce();
}

void ScreenBase::SwitchVisibility(bool isActive) {
    if (engine::Canvas* canvas = screenCanvas.Get()) canvas->SetEnabled(isActive);
    showObjectsSwitcher.SwitchActivity(isActive);
}
