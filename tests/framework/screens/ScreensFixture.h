#pragma once
// Shared by the screens suites: screen, popup and component classes that write what they are
// asked into a journal, screen templates and an animator controller written as content, and a
// screens manager built on live objects with its links to those templates. The classes live
// in the "ScreensTest" namespace of the registry.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/GuidMap.h"
#include "engine/content/ObjectFields.h"
#include "engine/core/GameObject.h"
#include "framework/screens/PopupBase.h"
#include "framework/screens/ScreenBase.h"
#include "framework/screens/ScreenControlElementBase.h"
#include "framework/screens/ScreensManager.h"
#include "framework/screens/SwitchableUiElementBase.h"
#include "framework/screens/UiBlocker.h"
#include "tests/support/RuntimeFixture.h"

namespace screenstest {

std::vector<std::string>& Journal();

// A show info with a label, to see which request a screen was shown for.
class LabelShowInfo : public ScreenBaseShowInfo {
public:
    explicit LabelShowInfo(std::string label, bool animated = true) : Label(std::move(label)) { ShouldShowWithAnimation = animated; }
    std::string Label;
};
inline ScreenBaseShowInfoPtr Info(const std::string& label, bool animated = true) { return std::make_shared<LabelShowInfo>(label, animated); }

// Writes "<ScreenName>.<Call>" (Initialize with the info's label, when it has one).
template <class Base>
class Recording : public Base {
    ENGINE_CLASS_NAMED(Recording, Base, "Recording")

public:
    void Create() override {
        Journal().push_back(this->ScreenName() + ".Create");
        Base::Create();
    }
    void Initialize(const ScreenBaseShowInfoPtr& data) override {
        const auto* labelled = dynamic_cast<const LabelShowInfo*>(data.get());
        Journal().push_back(this->ScreenName() + ".Initialize" + (labelled ? " " + labelled->Label : std::string()));
        Base::Initialize(data);
    }
    void Show() override {
        Journal().push_back(this->ScreenName() + ".Show");
        Base::Show();
    }
    void Hide(const OptionalScreenBaseHideInfo& data) override {
        Journal().push_back(this->ScreenName() + ".Hide");
        Base::Hide(data);
    }
};

#define SCREENS_TEST_CLASS(Name, Base)                           \
    class Name : public Recording<Base> {                        \
        ENGINE_CLASS_IN("ScreensTest", Name, Recording<Base>)    \
    };

SCREENS_TEST_CLASS(MenuScreen, ScreenBase)
SCREENS_TEST_CLASS(GameScreen, ScreenBase)
SCREENS_TEST_CLASS(ShopScreen, ScreenBase)
SCREENS_TEST_CLASS(OverlayScreen, ScreenBase)
SCREENS_TEST_CLASS(InfoPopup, PopupBase)
SCREENS_TEST_CLASS(RewardPopup, PopupBase)
#undef SCREENS_TEST_CLASS

// A screen that has no template anywhere.
class MissingScreen : public ScreenBase {
    ENGINE_CLASS_IN("ScreensTest", MissingScreen, ScreenBase)
};

// Writes "<label>.<Call>".
class RecordingComponent : public engine::Behaviour, public IScreenComponent {
    ENGINE_CLASS_IN("ScreensTest", RecordingComponent, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<RecordingComponent>& fields);
    float Order() const override { return order; }
    void Create() override { Journal().push_back(label + ".Create"); }
    void Initialize(const ScreenBaseShowInfoPtr&) override { Journal().push_back(label + ".Initialize"); }
    void Show() override {
        Journal().push_back(label + ".Show");
        if (auto hook = onShow) hook();
    }
    void Hide() override { Journal().push_back(label + ".Hide"); }

    std::string label;
    float order = 0;
    std::function<void()> onShow;
};

// Writes "<label> shown" when it raises its shown event.
class RecordingControlElement : public ScreenControlElementBase {
    ENGINE_CLASS_IN("ScreensTest", RecordingControlElement, ScreenControlElementBase)

public:
    void TryInvokeShowEvent() override {
        if (CanShown()) Journal().push_back(GetGameObject()->GetName() + " shown");
        ScreenControlElementBase::TryInvokeShowEvent();
    }
};

class RecordingSwitchable : public SwitchableUiElementBase {
    ENGINE_CLASS_IN("ScreensTest", RecordingSwitchable, SwitchableUiElementBase)

public:
    void SetActivity(bool isActive) override { received.push_back(isActive); }
    std::vector<bool> received;
};

class ScreensTest : public RuntimeFixture {
protected:
    static constexpr const char* ControllerPath = "Assets/Resources/Anim/Screen.asset";
    static constexpr float ClipSeconds = 0.25f;

    static nlohmann::json Handle(const engine::Object* object);
    // Sets serialized fields as content does (references to live objects go as handles).
    void Configure(engine::Object& object, const nlohmann::json& fields);
    std::vector<std::string> TakeJournal();

    // The screens' animator controller: "Show"/"Hide" triggers from any state into clips of
    // ClipSeconds; the hide state carries the StateMachineCustomBehaviour that ends a hide.
    void WriteController();
    static std::string TemplatePath(const std::string& className) { return "Assets/Resources/Prefabs/Screens/" + className + ".prefab"; }
    // A template named after the class: canvas, raycaster, the class (with `fields`) and, when
    // animated, an animator on the controller listed in the screen's animators.
    void WriteScreenTemplate(const std::string& className, bool animated = false, nlohmann::json fields = nlohmann::json::object());
    // Indexes the content and writes its GUID map.
    void InstallScreensContent();
    static nlohmann::json LinkTo(const std::string& projectPath) { return {{"AssetGuid", GuidFor(projectPath)}}; }
    static nlohmann::json LinksTo(const std::vector<std::string>& classNames);

    // A live "ScreensManager" with a screens parent, a main canvas and group and an event
    // system object; `fields` adds to (or replaces) what is wired here. Initialised.
    ScreensManager* MakeManager(nlohmann::json fields = nlohmann::json::object());

    // A live screen of class T on its own object with canvas and raycaster, created; `fields`
    // are set before it wakes.
    template <class T>
    T* LiveScreen(const std::string& name, nlohmann::json fields = nlohmann::json::object()) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        object->AddComponent<engine::Canvas>();
        object->AddComponent<engine::GraphicRaycaster>();
        auto* screen = object->AddComponent<T>();
        Configure(*screen, fields);
        object->SetActive(true);
        return screen;
    }

    void ReleaseJournal() { Journal().clear(); }

    engine::Transform* screensRoot = nullptr;
    engine::GameObject* eventSystemObject = nullptr;
    engine::CanvasGroup* mainGroup = nullptr;
};

}  // namespace screenstest
