/*
 * Drives start-up steps through a real scene load: steps that adopt components from a prefab, and
 * one game services step. Each test writes its step asset, step list and main scene as content,
 * installs that content, loads scene 0 and lets frames pass. The outcome is then read from the
 * service singletons, from GameManager's count of awaited steps and from the logged errors. The
 * two service classes are bare singletons that the prefab content names by class, so that the step
 * has something to adopt.
 */
#include <gtest/gtest.h>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "framework/loading/GameEntryPointBase.h"
#include "framework/managers/GameManager.h"
#include "framework/singletons/SingletonMonoBehaviour.h"
#include "tests/framework/loading/StartupContent.h"

namespace {

// The tag tells copies apart: a value written in the template shows that the singleton is the
// prefab's copy and not one made by a plain Instance() call.
class AdoptedService : public SingletonMonoBehaviour<AdoptedService> {
    ENGINE_CLASS(AdoptedService, SingletonMonoBehaviour<AdoptedService>)

public:
    static void DeclareFields(engine::FieldList<AdoptedService>& fields) { fields.Add("tag", &AdoptedService::tag); }
    std::string tag;
};
ENGINE_REGISTER(AdoptedService);

class OtherService : public SingletonMonoBehaviour<OtherService> {
    ENGINE_CLASS(OtherService, SingletonMonoBehaviour<OtherService>)
};
ENGINE_REGISTER(OtherService);

class PrefabStepTest : public StartupFixture {
protected:
    // A main scene whose only step adopts from `templatePath` with the given search type.
    void RunMainSceneWithPrefabStep(const std::string& templatePath, int searchType) {
        // Type 1 takes the component on the template's root and type 2 finds those on its
        // children. An empty template gives a different error for each, which the tests below tell
        // apart.
        WriteContent("Assets/Steps/Adopt.asset", {{"class", "GameLoading.PrefabGameInitializeEntity"},
                                                  {"fields", {{"_prefab", GuidRef(templatePath)}, {"_initializeEntitySearchType", searchType}}}});
        // The list holds this one step, so an await count of 0 means that this step has finished.
        MainScene(StepList("MainSteps", {"Assets/Steps/Adopt.asset"}));
        BuildList(false);
        InstallContent();
        runtime.Scenes().LoadScene(0);
        // HasInstance() comes first so that Instance() is reached only once the scene has supplied
        // a manager. The wait stops at 50 frames and the count is dropped, so callers assert the
        // outcome themselves.
        FramesUntil([] { return GameManager::HasInstance() && GameManager::Instance()->AwaitEntities() == 0; }, 50);
    }
    void Template(const std::string& path, nlohmann::json root) { WriteContent(path, {{"root", std::move(root)}}); }
};

TEST_F(PrefabStepTest, RootSearchAdoptsTheTemplatesOwnComponent) {
    Template("Assets/Services/Service.prefab",
             {{"name", "Service"}, {"components", {{{"class", "AdoptedService"}, {"fields", {{"tag", "from template"}}}}}}});
    RunMainSceneWithPrefabStep("Assets/Services/Service.prefab", 1);
    ASSERT_TRUE(AdoptedService::HasInstance());
    EXPECT_EQ(AdoptedService::Instance()->tag, "from template");
    // The suffix marks an instantiated copy, so the template asset itself was not adopted.
    EXPECT_EQ(AdoptedService::Instance()->GetGameObject()->GetName(), "Service(Clone)");
}

TEST_F(PrefabStepTest, ChildSearchAdoptsEveryEntryInHierarchyOrderAndKeepsTheCopy) {
    // B is inactive on purpose: its component has to be found although its object is switched off.
    Template("Assets/Services/Services.prefab",
             {{"name", "Services"},
              {"children",
               {{{"name", "A"}, {"components", {{{"class", "AdoptedService"}}}}}, {{"name", "B"}, {"active", false}, {"components", {{{"class", "OtherService"}}}}}}}});
    RunMainSceneWithPrefabStep("Assets/Services/Services.prefab", 2);
    ASSERT_TRUE(AdoptedService::HasInstance());
    ASSERT_TRUE(OtherService::HasInstance());
    EXPECT_EQ(AdoptedService::Instance()->GetGameObject()->GetName(), "A");
    // A's parent is the root of the copy. Finding it in the persistent scene shows that the whole
    // hierarchy was kept, not just the adopted child.
    EXPECT_EQ(AdoptedService::Instance()->GetGameObject()->GetTransform().GetParent()->GetGameObject()->GetScene(),
              runtime.Scenes().DontDestroyOnLoadScene());
}

// The step must count as finished even after the error, otherwise start-up would wait for it for
// ever.
TEST_F(PrefabStepTest, ATemplateWithoutEntriesIsReportedAndTheStepStillFinishes) {
    Template("Assets/Services/Nothing.prefab", {{"name", "Nothing"}});
    RunMainSceneWithPrefabStep("Assets/Services/Nothing.prefab", 1);
    ExpectErrors(1, "Prefab Nothing should have component which nested from IGameInitializeEntity");
    EXPECT_EQ(GameManager::Instance()->AwaitEntities(), 0);
}

TEST_F(PrefabStepTest, ChildSearchOfAnEmptyTemplateFindsNone) {
    Template("Assets/Services/Nothing.prefab", {{"name", "Nothing"}});
    RunMainSceneWithPrefabStep("Assets/Services/Nothing.prefab", 2);
    ExpectErrors(1, "In prefab Nothing not found any IGameInitializeEntity");
}

TEST_F(PrefabStepTest, AnEntryThatAlreadyExistsIsReportedAndAdoptedAnyway) {
    Template("Assets/Services/Service.prefab", {{"name", "Service"}, {"components", {{{"class", "AdoptedService"}, {"fields", {{"tag", "copy"}}}}}}});
    // The search type is left out here, so the step runs with its default and still finds the
    // component on the root.
    WriteContent("Assets/Steps/Adopt.asset",
                 {{"class", "GameLoading.PrefabGameInitializeEntity"}, {"fields", {{"_prefab", GuidRef("Assets/Services/Service.prefab")}}}});
    MainScene(StepList("MainSteps", {"Assets/Steps/Adopt.asset"}));
    BuildList(false);
    InstallContent();
    // Creates the singleton before the scene loads, with no tag set, so that the step meets an
    // existing instance.
    AdoptedService::Instance();
    runtime.Scenes().LoadScene(0);
    Frames(3);
    ExpectErrors(1, "Service entities already created.");
    // Only the template carries this tag, so the adopted copy has replaced the instance created
    // above.
    EXPECT_EQ(AdoptedService::Instance()->tag, "copy");
}

TEST_F(PrefabStepTest, TheGameServicesStepFinishesOneFrameLater) {
    WriteContent("Assets/Steps/Services.asset", {{"class", "GameLoading.UnityServicesGameInitializeEntity"}, {"fields", {{"_name", "Services"}}}});
    MainScene(StepList("MainSteps", {"Assets/Steps/Services.asset"}));
    BuildList(false);
    InstallContent();
    runtime.Scenes().LoadScene(0);
    // The first frame starts the step and leaves it pending; the second one completes it. At 0.02
    // s a frame that is the 0.02000 in the log text below.
    Frame();
    ASSERT_TRUE(GameManager::HasInstance());
    EXPECT_EQ(GameManager::Instance()->AwaitEntities(), 1);
    Frame();
    EXPECT_EQ(GameManager::Instance()->AwaitEntities(), 0);
    EXPECT_NE(GameManager::Instance()->LoadingData().find("Services.\tWeight:1. Time: 0.02000"), std::string::npos)
        << GameManager::Instance()->LoadingData();
}

}  // namespace
