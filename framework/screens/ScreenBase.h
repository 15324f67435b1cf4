#pragma once
// Every screen and popup of the interface. Protocol: Create once right after the instance is
// made, Initialize(info) before each show, Show, Hide(info). A screen is Hidden (its canvas
// disabled) or Shown; between an animated hide's "Hide" trigger and the first state exit of
// its animators' StateMachineCustomBehaviours it is Hiding: without input and out of its
// components' hands, but still visible. A Show while Hiding cancels the pending hide and shows
// again. An immediate hide completes (visuals off, OnHide) inside Hide, before the dependency
// screens, components and control elements are hidden and before OnStartHide.
// OnShown, OnStartHide and OnHide are one-shot: they hold only the subscribers added since
// they last fired. Handlers may destroy the screen; the screen stops at once when they do.
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/events/StateMachineCustomBehaviour.h"
#include "framework/screens/IScreen.h"
#include "framework/screens/IScreenComponent.h"
#include "framework/screens/ScreenControlElementBase.h"
#include "framework/values/GameObjectsSwitcher.h"

class ScreenBase : public engine::Behaviour, public IScreen {
    ENGINE_CLASS(ScreenBase, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<ScreenBase>& fields);

    engine::Event<> OnShown;
    engine::Event<> OnStartHide;
    engine::Event<> OnHide;

    virtual void Create();
    void Initialize(const ScreenBaseShowInfoPtr& data) override;
    void Show() override;
    void Hide(const OptionalScreenBaseHideInfo& data) override;
    // Completes a pending hide: visuals off, then OnHide. Does nothing without one.
    virtual void InvokeHideCallback();

    void SwitchVisibility(bool isActive);
    // Without animation; a pending hide completes unless ManualControlHideCallback is set.
    void SwitchActivityCompletely(bool isActive);

    // The screen canvas is enabled.
    bool IsActive() const;
    // A hide has begun and not completed.
    bool IsHiding() const { return _hidePending; }
    bool WasShowed() const { return wasShowed; }
    // The class name of the run-time type: the name templates and links are found by.
    const std::string& ScreenName() const { return GetClass().Name(); }
    const std::string& SnakeCaseScreenName() const;
    // Animators of `animators` that are enabled and whose objects are active in the scene.
    int ActiveAnimatorsCount() const;
    int HidedAnimatorsCount() const { return hidedAnimatorsCount; }

    // When set, a hide without animation waits for the screen's own InvokeHideCallback().
    bool ManualControlHideCallback() const { return _manualControlHideCallback; }
    void SetManualControlHideCallback(bool value) { _manualControlHideCallback = value; }

    const ScreenBaseShowInfoPtr& ShowData() const { return showData; }
    const OptionalScreenBaseHideInfo& HideData() const { return hideData; }
    engine::Canvas* ScreenCanvas() const { return screenCanvas.Get(); }
    engine::GraphicRaycaster* Raycaster() const { return raycaster.Get(); }
    const std::vector<engine::Ref<IScreenComponent>>& ScreenComponents() const { return screenComponents; }

    void Awake() override;

protected:
    engine::Ref<engine::Canvas> screenCanvas;
    engine::Ref<engine::GraphicRaycaster> raycaster;
    std::vector<engine::Ref<engine::Animator>> animators;
    GameObjectsSwitcher showObjectsSwitcher;
    GameObjectsSwitcher showObjectsSwitcherWithScreenComponents;
    bool _shouldAlwaysHideWithoutAnimation = false;
    bool _shouldControlIncativeComponents = false;
    std::vector<engine::Ref<ScreenControlElementBase>> controlElements;
    std::vector<engine::Ref<ScreenBase>> dependencyScreens;

    std::vector<engine::Ref<StateMachineCustomBehaviour>> screenAnimatorBehaviours;
    ScreenBaseShowInfoPtr showData;
    OptionalScreenBaseHideInfo hideData;
    bool wasShowed = false;
    int hidedAnimatorsCount = 0;
    std::vector<engine::Ref<IScreenComponent>> screenComponents;

private:
    void FillReferences();
    void SwitchActivity(bool isActive, bool withAnimation);
    void OnHideStateExit();
    void DropHideSubscriptions();
    void CancelPendingHide();

    mutable std::string snakeCaseScreenName;
    // The pending hide completion (hideScreenCallback): visuals off and OnHide.
    bool _hidePending = false;
    bool _manualControlHideCallback = false;
    std::vector<std::pair<engine::Ref<StateMachineCustomBehaviour>, engine::EventToken>> _hideSubscriptions;
};
