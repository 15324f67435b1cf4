/*
 * Builds what the screens suites run on: content written as JSON, and live objects wired to it.
 * Templates and the animator controller are written first, InstallScreensContent then indexes
 * them, and MakeManager comes last, because GUID references in its fields are resolved through the
 * installed asset database. The recording classes append to one journal kept by the current
 * runtime, and tests drain it between steps.
 */
#include "tests/framework/screens/ScreensFixture.h"

#include "engine/content/AssetDatabase.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace screenstest {

ENGINE_REGISTER(MenuScreen);
ENGINE_REGISTER(GameScreen);
ENGINE_REGISTER(ShopScreen);
ENGINE_REGISTER(OverlayScreen);
ENGINE_REGISTER(InfoPopup);
ENGINE_REGISTER(RewardPopup);
ENGINE_REGISTER(MissingScreen);
ENGINE_REGISTER(RecordingComponent);
ENGINE_REGISTER(RecordingControlElement);
ENGINE_REGISTER(RecordingSwitchable);

namespace {
// Kept as a runtime service rather than a global, so the lines belong to whichever runtime is
// current when Journal() is called.
struct JournalService {
    std::vector<std::string> lines;
};

// Handles to live objects, and GUIDs of installed content.
class LiveFieldsContext final : public engine::ReadContext {
public:
    // Local ids mean something only inside a content file. Fields set on live objects use handles
    // instead, so a local reference comes out as null here.
    engine::Object* ResolveLocal(const std::string&) override { return nullptr; }
    engine::Object* ResolveGuid(const std::string& guid) override {
        return engine::Runtime::Current().Service<engine::AssetDatabase>().ResolveReference(guid, *this);
    }
};
}  // namespace

std::vector<std::string>& Journal() { return engine::Runtime::Current().Service<JournalService>().lines; }

// Content can set these two fields. The onShow hook is a callable, so a test has to assign it in
// code on the live component.
void RecordingComponent::DeclareFields(engine::FieldList<RecordingComponent>& fields) {
    fields.Add("label", &RecordingComponent::label).Add("order", &RecordingComponent::order);
}

// An object at index 7 with generation 2 becomes {"handle": [7, 2]}. The object is dereferenced,
// so it must not be null.
nlohmann::json ScreensTest::Handle(const engine::Object* object) {
    const engine::ObjectId id = object->GetInstanceId();
    return {{"handle", {id.index, id.generation}}};
}

void ScreensTest::Configure(engine::Object& object, const nlohmann::json& fields) {
    LiveFieldsContext context;
    context.file = "test fields";
    engine::ReadObjectFields(object, fields, context);
    // A field that cannot be read fails the test here, but the caller still carries on, since
    // EXPECT does not abort.
    EXPECT_EQ(context.ErrorCount(), 0);
}

std::vector<std::string> ScreensTest::TakeJournal() {
    std::vector<std::string> lines;
    // The swap leaves the journal empty, so a second call returns only the lines written since the
    // first.
    lines.swap(Journal());
    return lines;
}

void ScreensTest::WriteController() {
    using Json = nlohmann::json;
    auto clip = [](float seconds) { return Json{{"Length", seconds}}; };
    auto trigger = [](const char* name, const char* to) {
        return Json{{"To", to}, {"Conditions", {{{"Mode", "If"}, {"Parameter", name}}}}};
    };
    // Hidden is the default state. "Show" leads to Showing, which plays its 0.25 s clip and moves
    // to Shown on exit time; "Hide" leads through Hiding back to Hidden in the same way. Since
    // both triggers start from any state, a hide can interrupt a show that is still playing, and
    // the other way round.
    WriteContent(ControllerPath,
                 {{"class", "AnimatorController"},
                  {"fields",
                   {{"Parameters", {{{"Name", "Show"}, {"Type", "Trigger"}}, {{"Name", "Hide"}, {"Type", "Trigger"}}}},
                    {"DefaultState", "Hidden"},
                    {"States",
                     {{{"Name", "Hidden"}},
                      {{"Name", "Showing"}, {"Clip", clip(ClipSeconds)}, {"Transitions", {{{"To", "Shown"}, {"HasExitTime", true}}}}},
                      {{"Name", "Shown"}},
                      {{"Name", "Hiding"},
                       {"Clip", clip(ClipSeconds)},
                       {"Behaviours", {{{"class", "StateMachineCustomBehaviour"}}}},
                       {"Transitions", {{{"To", "Hidden"}, {"HasExitTime", true}}}}}}},
                    {"AnyStateTransitions", {trigger("Show", "Showing"), trigger("Hide", "Hiding")}}}}});
}

void ScreensTest::WriteScreenTemplate(const std::string& className, bool animated, nlohmann::json fields) {
    using Json = nlohmann::json;
    Json components = Json::array({{{"class", "Canvas"}}, {{"class", "GraphicRaycaster"}}});
    if (animated) {
        components.push_back({{"class", "Animator"}, {"id", "animator"}, {"fields", {{"controller", GuidRef(ControllerPath)}}}});
        // Json::array keeps the single reference a one-element list; bare braces around one json
        // value may collapse to the value itself. A caller's own "animators" entry is overwritten
        // when animated is true.
        fields["animators"] = Json::array({LocalRef("animator")});
    }
    // The prefix must match the registry namespace given in SCREENS_TEST_CLASS, so this helper
    // suits the test classes and not the framework's own screens.
    components.push_back({{"class", "ScreensTest." + className}, {"fields", fields}});
    WriteContent(TemplatePath(className), {{"root", {{"name", className}, {"components", components}}}});
}

void ScreensTest::InstallScreensContent() {
    InstallContent();
    engine::WriteGuidMap(contentDir);
}

nlohmann::json ScreensTest::LinksTo(const std::vector<std::string>& classNames) {
    // Starting from an explicit array makes an empty list of names give [] rather than null.
    nlohmann::json links = nlohmann::json::array();
    for (const std::string& name : classNames) links.push_back(LinkTo(TemplatePath(name)));
    return links;
}

ScreensManager* ScreensTest::MakeManager(nlohmann::json fields) {
    engine::GameObject* object = engine::GameObject::Create("ScreensManager");
    // The object stays inactive while components are added and configured, so the manager wakes
    // with its links already in place. Activating it earlier would initialise it with empty
    // fields.
    object->SetActive(false);
    auto* canvas = object->AddComponent<engine::Canvas>();
    mainGroup = object->AddComponent<engine::CanvasGroup>();
    engine::GameObject* screens = engine::GameObject::Create("Screens");
    screens->GetTransform().SetParent(&object->GetTransform(), false);
    screensRoot = &screens->GetTransform();
    eventSystemObject = engine::GameObject::Create("EventSystem");
    eventSystemObject->GetTransform().SetParent(&object->GetTransform(), false);
    auto* system = eventSystemObject->AddComponent<engine::EventSystem>();
    auto* manager = object->AddComponent<ScreensManager>();
    nlohmann::json wired = {{"screensTransform", Handle(screensRoot)},
                            {"mainCanvas", Handle(canvas)},
                            {"mainCanvasGroup", Handle(mainGroup)},
                            {"eventSystem", Handle(system)}};
    // Caller entries are applied last and win: passing "mainCanvas" replaces the handle wired
    // above, while a new key is simply added.
    for (auto it = fields.begin(); it != fields.end(); ++it) wired[it.key()] = it.value();
    Configure(*manager, wired);
    object->SetActive(true);
    ScreensManager* instance = ScreensManager::Instance();
    // The singleton is what gets returned, so this check catches another manager having taken its
    // place.
    EXPECT_EQ(instance, manager);
    return instance;
}

}  // namespace screenstest
