#pragma once
// An element of a screen revealed only after the elements it waits for have been shown, so a
// screen reveals its parts in dependency order whatever their order in its list. Awaited
// elements that are switched off (IsActive false, or their own object inactive) or already
// shown are not waited for. OnShown is one-shot: cleared right after it is raised. A hide
// drops every pending wait. Visibility and interaction go through the element's canvas
// group, taken from its own object when the field is empty.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/CanvasGroup.h"

class ScreenControlElementBase : public engine::Behaviour {
    ENGINE_CLASS(ScreenControlElementBase, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<ScreenControlElementBase>& fields);

    engine::Event<ScreenControlElementBase*> OnShown;

    // An owner can switch an element off for a screen.
    bool IsActive() const { return _isActive; }
    void SetIsActive(bool isActive) { _isActive = isActive; }
    bool IsShowed() const { return _isShowed; }
    // Its own object is active (whatever its parents) and it is switched on.
    bool CanShow() const;

    // False for elements that finish their show later and raise the shown event themselves.
    virtual bool CanShown() const { return true; }
    virtual void TryShow();
    virtual void Show();
    virtual void Hide();
    virtual void TryInvokeShowEvent();
    virtual void TryFinishStartShow();
    virtual void FillCanvasGroup();

    void TryFinishShow();
    void ForceSwitchAvailability(bool isActive);

    int WaitTargetCount() const { return _waitTargetCount; }
    void Awake() override;

protected:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    std::vector<engine::Ref<ScreenControlElementBase>> _waitElements;
    int _waitTargetCount = 0;
    bool _isShowed = false;

private:
    void OnWaitElementShown(ScreenControlElementBase* element);
    void DropWaits();

    bool _isActive = true;
    std::vector<std::pair<engine::Ref<ScreenControlElementBase>, engine::EventToken>> _waits;
};
