#pragma once
// A screen component wrapping one interface button: it listens to the click only while its
// screen is shown (from Show to Hide) and forwards it to Click(). A missing button is taken
// from the component's own object when it wakes and again at Create.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "framework/screens/IScreenComponent.h"

class ButtonBase : public engine::Behaviour, public IScreenComponent {
    ENGINE_CLASS(ButtonBase, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<ButtonBase>& fields);

    float Order() const override { return 0; }
    void Create() override;
    void Initialize(const ScreenBaseShowInfoPtr& info) override;
    void Show() override;
    void Hide() override;
    virtual void Click() {}

    engine::Button* GetButton() const { return button.Get(); }
    void Awake() override;

protected:
    engine::Ref<engine::Button> button;

private:
    void FillButton();

    // The button listened to now: the field may have been changed since.
    engine::Ref<engine::Button> _listened;
    engine::EventToken _subscription;
};
