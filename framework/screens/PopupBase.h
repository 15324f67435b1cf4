#pragma once
// A screen shown over the current screen by the screens manager; several can be shown at
// once, the latest on top. Its close buttons are listened to only while it is shown (from
// Show to Hide) and ask the manager to hide it with the default hide info.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "framework/screens/ScreenBase.h"

class PopupBase : public ScreenBase {
    ENGINE_CLASS(PopupBase, ScreenBase)

public:
    static void DeclareFields(engine::FieldList<PopupBase>& fields);

    void Show() override;
    void Hide(const OptionalScreenBaseHideInfo& data) override;
    virtual void CloseButtonClicked();
    void ClosePopup();

protected:
    std::vector<engine::Ref<engine::Button>> closeButtons;

private:
    void ReleaseCloseButtons();

    std::vector<std::pair<engine::Ref<engine::Button>, engine::EventToken>> _closeSubscriptions;
};
