/*
 * Checks how content files on disk become live scenes, templates and assets, and how faults in
 * them are reported. The fixture tests write JSON or text files, call InstallContent when scenes
 * are involved, load through the scene list, the resource store or the asset database, and then
 * compare objects, hook order and logged errors. A table-driven test gives each malformed file its
 * own folder and runtime, and expects one error line while a sound neighbour still loads. Gauge
 * and SelfFilling are components declared here for a throwing codec and for validation order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/ContentFile.h"
#include "engine/content/Instantiate.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Scene.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace engine::contenttest {
namespace {
// A value whose codec trusts its JSON, as a hurried codec would: the library throws on a
// member of the wrong type.
struct Reading {
    // The Gauge case expects this 1 to survive a failed read.
    int level = 1;
};
}  // namespace
}  // namespace engine::contenttest

namespace engine {
// The specialisation has to sit in namespace engine and come before Gauge's field list, its first
// use. That is why the test namespaces are closed here and opened again below.
template <>
struct JsonCodec<contenttest::Reading> {
    // Reports failure only by throwing, since the one return is true. With {"level": "high"}, at()
    // finds the member, get<int>() throws, and the assignment is never reached, so value keeps
    // what it held.
    static bool Read(const Json& json, contenttest::Reading& value, ReadContext&) {
        value.level = json.at("level").get<int>();
        return true;
    }
    static Json Write(const contenttest::Reading& value, WriteContext&) { return Json{{"level", value.level}}; }
};
}  // namespace engine

namespace engine::contenttest {
namespace {

// Content names this class "ContentTest.Gauge". It pairs a field whose codec can throw with a
// plain integer, so a test can see that losing _reading doesn't cost _count.
class Gauge : public Component {
    ENGINE_CLASS_IN("ContentTest", Gauge, Component)

public:
    static void DeclareFields(FieldList<Gauge>& fields) { fields.Add("_reading", &Gauge::_reading).Add("_count", &Gauge::_count); }
    Reading _reading;
    int _count = 0;
};
ENGINE_REGISTER(Gauge);

// {"children": [{"children": [...]}]}, `levels` objects deep.
std::string NestedTree(int levels) {
    // The text is built from the outside in. Both loops run levels - 1 times because the innermost
    // "{}" is itself a level: 3 gives two openings, "{}" and two closings. A value of 1 or less
    // gives just "{}".
    std::string text;
    for (int i = 1; i < levels; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 1; i < levels; ++i) text += "]}";
    return text;
}

// Adds two helpers for scene tests to the shared content fixture: one writes the list of scenes,
// the other finds a root object in a loaded scene.
class ContentLoadingTest : public ContentTest {
protected:
    // The argument is pasted in as raw JSON, so callers pass the whole array with its brackets.
    // That lets a test put in entries of the wrong type, such as a bare 3.
    void WriteBuildSettings(const std::string& scenes) { Write("BuildSettings.json", R"({"scenes": )" + scenes + "}"); }

    // Looks at root objects only, not at their children. The first match in root order wins, and
    // the result is null when no root has the name.
    static GameObject* Root(Scene& scene, const std::string& name) {
        for (GameObject* root : scene.RootObjects())
            if (root->GetName() == name) return root;
        return nullptr;
    }
};

// Refs in every direction: forward and backward across roots, to a child, to a transform by id,
// to an asset and a template by GUID; unset fields keep the member initialisers.
TEST_F(ContentLoadingTest, SceneResolvesLocalAndAssetReferencesInAnyOrder) {
    // Marks such as {G1} are replaced by full GUIDs when the file is written. Guid(1) yields the
    // same value in code, which is how tests match a file to its GUID.
    Write("Assets/Resources/Config/Main.asset", R"({"guid": "{G1}", "class": "ContentTest.Settings", "fields": {"_count": 9}})");
    // The root has no name here, so the object should take "Enemy" from the file name.
    Write("Assets/Resources/Prefabs/Enemy.prefab", R"({"guid": "{G2}", "root": {"components": [{"class": "ContentTest.Probe"}]}})");
    // "childProbe", "second" and "secondMarker" are used before the objects that declare them, so
    // references can't be resolved in a single pass from top to bottom. _hp and the second
    // record's value are left out on purpose to show the defaults.
    Write("Assets/Scenes/Main.scene", R"({"guid": "{G3}", "objects": [
        {"name": "First", "id": "first", "components": [
            {"class": "ContentTest.Probe", "id": "firstProbe", "fields": {
                "_peer": {"ref": "childProbe"}, "_target": {"ref": "second"}, "_anchor": {"ref": "childTransform"},
                "_settings": {"guid": "{G1}"}, "_list": [{"ref": "secondMarker"}, null, {"ref": "firstProbe"}],
                "_label": "hello", "_mode": 2, "_flag": true, "_speed": 0.25,
                "_stats": [{"key": "a", "value": 1}, {"key": "b"}]}}],
         "children": [
            {"name": "Child", "layer": 5, "active": false, "components": [
                {"class": "Transform", "id": "childTransform"},
                {"class": "ContentTest.Probe", "id": "childProbe", "fields": {"_peer": {"ref": "firstProbe"}}}]},
            {"name": "Second Child"}]},
        {"name": "Second", "id": "second", "components": [
            {"class": "ContentTest.Marker", "id": "secondMarker", "fields": {"_any": {"guid": "{G2}"}, "_tag": -4}}]}]})");
    WriteBuildSettings(R"(["Assets/Scenes/Main.scene"])");
    // Installing comes first because it reads BuildSettings.json, which gives the scenes the
    // indices that LoadScene takes.
    ASSERT_TRUE(InstallContent(GetRuntime()));
    Scene* scene = GetRuntime().Scenes().LoadScene(0);
    ASSERT_NE(scene, nullptr);
    // Checked before the object graph, so that a content error shows up as its own message and not
    // just as a wrong pointer further down.
    ExpectNoErrors();
    // The scene file holds no name either; "Main" comes from Main.scene.
    EXPECT_EQ(scene->Name(), "Main");

    ASSERT_EQ(scene->RootObjects().size(), 2u);
    GameObject* first = scene->RootObjects()[0];
    GameObject* second = scene->RootObjects()[1];
    EXPECT_EQ(first->GetName(), "First");
    EXPECT_EQ(second->GetName(), "Second");
    // The count is asserted because the lines below index children 0 and 1, which must keep the
    // order of the file.
    ASSERT_EQ(first->GetTransform().ChildCount(), 2);
    GameObject* child = first->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(child->GetName(), "Child");
    EXPECT_EQ(first->GetTransform().GetChild(1)->GetGameObject()->GetName(), "Second Child");
    EXPECT_EQ(child->GetLayer(), 5);
    EXPECT_FALSE(child->ActiveSelf());
    // Objects of a loaded scene are live, unlike the root that a prefab reference yields further
    // down.
    EXPECT_FALSE(first->IsTemplate());
    EXPECT_FALSE(child->IsTemplate());

    auto* probe = first->GetComponent<Probe>();
    auto* childProbe = child->GetComponent<Probe>();
    auto* marker = second->GetComponent<Marker>();
    ASSERT_TRUE(probe && childProbe && marker);
    EXPECT_EQ(probe->_peer.Get(), childProbe);
    EXPECT_EQ(childProbe->_peer.Get(), probe);
    EXPECT_EQ(probe->_target.Get(), second);
    // Listing "Transform" among the components gives an id to the transform the object already
    // has. The reference must reach that one, not a second transform.
    EXPECT_EQ(probe->_anchor.Get(), &child->GetTransform());
    // A null element keeps its slot. The list stays three long, and the third reference is still
    // found at index 2.
    ASSERT_EQ(probe->_list.size(), 3u);
    EXPECT_EQ(probe->_list[0].Get(), marker);
    EXPECT_EQ(probe->_list[1].Get(), nullptr);
    EXPECT_EQ(probe->_list[2].Get(), probe);
    EXPECT_EQ(probe->_label, "hello");
    // Enums are stored as numbers, so the 2 in the file has to come back as this enumerator.
    EXPECT_EQ(probe->_mode, Mode::Jump);
    EXPECT_TRUE(probe->_flag);
    EXPECT_FLOAT_EQ(probe->_speed, 0.25f);
    ASSERT_EQ(probe->_stats.size(), 2u);
    EXPECT_EQ(probe->_stats[1].key, "b");
    // The record {"key": "b"} has no value member, so the member keeps its default of 0 and no
    // error is logged.
    EXPECT_EQ(probe->_stats[1].value, 0);
    EXPECT_EQ(probe->_hp, 10);  // not in the file: the initialiser

    ASSERT_NE(probe->_settings.Get(), nullptr);
    // The 9 comes from the file while _title falls back to its initialiser, so defaults work for
    // assets as they do for components.
    EXPECT_EQ(probe->_settings->_count, 9);
    EXPECT_EQ(probe->_settings->_title, "untitled");
    EXPECT_EQ(probe->_settings->GetName(), "Main");
    // Store paths are relative to Assets/Resources and carry no extension. The path and the GUID
    // must lead to the same object.
    EXPECT_EQ(probe->_settings.Get(), Store().Load<Settings>("Config/Main"));

    // _any can refer to more than one kind of object, so the cast checks what the GUID led to: for
    // a prefab, its root GameObject.
    auto* enemy = dynamic_cast<GameObject*>(marker->_any.Get());
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->IsTemplate());
    EXPECT_EQ(enemy->GetName(), "Enemy");
    EXPECT_EQ(marker->_tag, -4);
    // The template's component stays inert; the scene's active one woke, the inactive child's did not.
    EXPECT_EQ(enemy->GetComponent<Probe>()->awakeCount, 0);
    EXPECT_EQ(probe->awakeCount, 1);
    EXPECT_EQ(childProbe->awakeCount, 0);
}

// Fills its peer from its own object when content leaves it empty, as the editor would.
class SelfFilling : public Behaviour {
    ENGINE_CLASS_IN("ContentTest", SelfFilling, Behaviour)

public:
    static void DeclareFields(FieldList<SelfFilling>& fields) { fields.Add("_peer", &SelfFilling::_peer); }
    // The entry is logged before the peer is filled, so "peer" or "none" tells what the content
    // itself had set by the time validation ran.
    void OnValidate() override {
        Runtime::Current().Service<HookLog>().entries.push_back("Validate " + GetGameObject()->GetName() +
                                                                (_peer ? " peer" : " none"));
        // A peer set by content is left alone; only an empty one is filled from the same object.
        if (!_peer) _peer = GetComponent<Probe>();
    }
    // Logs the object's name at the time of the call, so an instantiated copy shows up as
    // "Filled(Clone)" and can be told from its template.
    void Awake() override { Runtime::Current().Service<HookLog>().entries.push_back("Awake " + GetGameObject()->GetName()); }
    Ref<Probe> _peer;
};
ENGINE_REGISTER(SelfFilling);

// Object One refers to a Probe that belongs to Two, later in the file. "Validate One peer" can
// therefore be logged only if references across the whole file are resolved before the first
// OnValidate.
TEST_F(ContentLoadingTest, ValidationRunsOnceEveryFieldOfTheFileIsSetAndBeforeAnythingWakes) {
    Write("Assets/Scenes/A.scene", R"({"guid": "{G1}", "objects": [
        {"name": "One", "components": [{"class": "ContentTest.SelfFilling", "fields": {"_peer": {"ref": "later"}}}]},
        {"name": "Two", "components": [{"class": "ContentTest.SelfFilling"}, {"class": "ContentTest.Probe", "id": "later"}]}]})");
    Write("Assets/Resources/Prefabs/Filled.prefab",
          R"({"guid": "{G2}", "root": {"name": "Filled", "components": [{"class": "ContentTest.Probe"}, {"class": "ContentTest.SelfFilling"}]}})");
    WriteBuildSettings(R"(["Assets/Scenes/A.scene"])");
    ASSERT_TRUE(InstallContent(GetRuntime()));
    Scene* scene = GetRuntime().Scenes().LoadScene(0);
    ASSERT_NE(scene, nullptr);
    // Both validations come before the first Awake. "Awake Two" appears twice because Two carries
    // two components that log it, SelfFilling and Probe; One carries only SelfFilling.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"Validate One peer", "Validate Two none", "Awake One", "Awake Two", "Awake Two"}));
    GameObject* two = Root(*scene, "Two");
    // Two's content left the peer empty, so this value can come only from OnValidate.
    EXPECT_EQ(two->GetComponent<SelfFilling>()->_peer.Get(), two->GetComponent<Probe>());

    // Empties the log so that the entries checked below come from the prefab alone.
    Hooks().clear();
    auto* filled = Store().Load<GameObject>("Prefabs/Filled");
    ASSERT_NE(filled, nullptr);
    // Loading a template validates it but wakes nothing, so there is no Awake entry yet.
    EXPECT_EQ(Hooks(), std::vector<std::string>{"Validate Filled none"});
    // By now the template's peer has been filled by validation, so the copy takes over a reference
    // that points inside the template's own tree.
    GameObject* copy = Instantiate(*filled);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<SelfFilling>()->_peer.Get(), copy->GetComponent<Probe>()) << "copied, remapped to the copy";
    // The log was not cleared after the load, so its first entry is still the template's
    // validation. The copy adds two Awake entries, one for each of its components.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"Validate Filled none", "Awake Filled(Clone)", "Awake Filled(Clone)"}))
        << "a copy is not validated again";
    ExpectNoErrors();
}

// The order is depth first: a root and its children wake before the next root does. An inactive
// root is left out until it is activated.
TEST_F(ContentLoadingTest, SceneRootsComeToLifeInFileOrder) {
    Write("Assets/Scenes/A.scene", R"({"guid": "{G1}", "objects": [
        {"name": "One", "components": [{"class": "ContentTest.Probe"}],
         "children": [{"name": "OneChild", "components": [{"class": "ContentTest.Probe"}]}]},
        {"name": "Two", "components": [{"class": "ContentTest.Probe"}]},
        {"name": "Three", "active": false, "components": [{"class": "ContentTest.Probe"}]}]})");
    WriteBuildSettings(R"(["Assets/Scenes/A.scene"])");
    ASSERT_TRUE(InstallContent(GetRuntime()));
    Scene* scene = GetRuntime().Scenes().LoadScene(0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"Awake One", "Awake OneChild", "Awake Two"}));
    // Activation wakes the component within the call itself, since the log is read straight
    // afterwards without a frame in between.
    Root(*scene, "Three")->SetActive(true);
    EXPECT_EQ(Hooks().back(), "Awake Three");
    ExpectNoErrors();
}

// One bad entry makes InstallContent return false, yet the usable scene can still be loaded. Code
// refers to scenes by index, so a bad entry must not shift those after it.
TEST_F(ContentLoadingTest, BuildSettingsFaultsAreReportedAndKeepIndices) {
    Write("Assets/Scenes/A.scene", R"({"guid": "{G1}", "objects": []})");
    // Three kinds of bad entry come before the good one: a file that doesn't exist, a path with a
    // '..' part and a value that isn't a string. The good scene should therefore stay at index 3.
    WriteBuildSettings(R"(["Assets/Scenes/Missing.scene", "../A.scene", 3, "Assets/Scenes/A.scene"])");
    EXPECT_FALSE(InstallContent(GetRuntime()));
    ExpectErrors({
        "BuildSettings.json: field 'scenes[0]': no usable scene file Assets/Scenes/Missing.scene",
        "BuildSettings.json: field 'scenes[1]': refused scene path '../A.scene': contains a '..' part",
        "BuildSettings.json: field 'scenes[2]': expected a string",
    });
    // Even the entry that isn't a string takes up a slot, which gives 4 and not 1.
    ASSERT_EQ(GetRuntime().Scenes().BuildList().size(), 4u);
    // Drops the three install errors, so the next check sees only what loading scene 3 logs.
    ClearLog();
    EXPECT_NE(GetRuntime().Scenes().LoadScene(3), nullptr);
    ExpectNoErrors();
    // A bad slot fails when it is loaded: the result is null, with an error of its own beside the
    // one from installation.
    EXPECT_EQ(GetRuntime().Scenes().LoadScene(0), nullptr);
    ExpectErrors({"Scene file not found: Assets/Scenes/Missing.scene"});
}

TEST_F(ContentLoadingTest, MissingBuildSettingsIsOneErrorLine) {
    // Nothing was written beforehand, so the project folder has no BuildSettings.json.
    EXPECT_FALSE(InstallContent(GetRuntime()));
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests a prefix. The rest of the
    // line is left open and printed on failure.
    EXPECT_EQ(errors[0].rfind("BuildSettings.json: can't be read", 0), 0u) << errors[0];
}

// Every reference to an asset, from anywhere, and every load of its path give the same object,
// so run-time state set through one is seen through all.
TEST_F(ContentLoadingTest, EachAssetHasOneLiveInstancePerRun) {
    Write("Assets/Resources/Config/Main.asset", R"({"guid": "{G1}", "class": "ContentTest.Settings"})");
    // Names the same asset twice, through a single field and through a list element, to cover both
    // ways of reading a reference.
    Write("Assets/Resources/Config/Holder.asset",
          R"({"guid": "{G2}", "class": "ContentTest.Settings", "fields": {"_next": {"guid": "{G1}"}, "_links": [{"guid": "{G1}"}]}})");
    Write("Assets/Resources/Prefabs/User.prefab",
          R"({"guid": "{G3}", "root": {"components": [{"class": "ContentTest.Probe", "fields": {"_settings": {"guid": "{G1}"}}}]}})");

    auto* main = Store().Load<Settings>("Config/Main");
    ASSERT_NE(main, nullptr);
    // Set before Holder and User are loaded. If either of them caused Main to be read again into a
    // new object, the 42 would be missing there.
    main->runState = 42;
    auto* holder = Store().Load<Settings>("Config/Holder");
    auto* user = Store().Load<GameObject>("Prefabs/User");
    ASSERT_TRUE(holder && user);
    EXPECT_EQ(holder->_next.Get(), main);
    EXPECT_EQ(holder->_links.at(0).Get(), main);
    EXPECT_EQ(user->GetComponent<Probe>()->_settings.Get(), main);
    // The database is asked by GUID and by full project path with its extension, while the store
    // takes the short path. All three must agree.
    EXPECT_EQ(Database().LoadGuid(Guid(1)), main);
    EXPECT_EQ(Database().LoadProjectPath("Assets/Resources/Config/Main.asset"), main);
    EXPECT_EQ(Store().Load<Settings>("Config/Main")->runState, 42);
    EXPECT_EQ(Store().Load<GameObject>("Prefabs/User"), user);
    ExpectNoErrors();
}

// A names B, and B names both A and itself. The reference back to A must give the object whose
// load started the chain, neither a second copy nor an endless load.
TEST_F(ContentLoadingTest, AssetReferenceCyclesResolveToTheSameInstances) {
    Write("Assets/Resources/Graph/A.asset",
          R"({"guid": "{G1}", "class": "ContentTest.Settings", "fields": {"_next": {"guid": "{G2}"}, "_title": "a"}})");
    Write("Assets/Resources/Graph/B.asset",
          R"({"guid": "{G2}", "class": "ContentTest.Settings", "fields": {"_next": {"guid": "{G1}"}, "_links": [{"guid": "{G2}"}]}})");
    // Templates may name each other too.
    Write("Assets/Resources/Graph/P.prefab",
          R"({"guid": "{G3}", "root": {"components": [{"class": "ContentTest.Marker", "fields": {"_any": {"guid": "{G4}"}}}]}})");
    // Q points back to P, so the two templates form a loop like the one between the assets above.
    Write("Assets/Resources/Graph/Q.prefab",
          R"({"guid": "{G4}", "root": {"components": [{"class": "ContentTest.Marker", "fields": {"_any": {"guid": "{G3}"}}}]}})");

    auto* a = Store().Load<Settings>("Graph/A");
    ASSERT_NE(a, nullptr);
    Settings* b = a->_next.Get();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->_next.Get(), a);
    EXPECT_EQ(b->_links.at(0).Get(), b);
    EXPECT_EQ(a->_title, "a");  // fields after the cycle are read too
    // B first came in through A's field; asking for it by path must find that same object.
    EXPECT_EQ(Store().Load<Settings>("Graph/B"), b);

    auto* p = Store().Load<GameObject>("Graph/P");
    ASSERT_NE(p, nullptr);
    auto* q = dynamic_cast<GameObject*>(p->GetComponent<Marker>()->_any.Get());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetComponent<Marker>()->_any.Get(), p);
    ExpectNoErrors();
}

// A plain text file has no place for a GUID, so the .meta file beside it supplies one. With it,
// the text can be loaded by path and referenced from other assets.
TEST_F(ContentLoadingTest, TextAssetsComeThroughTheirMetaSidecar) {
    // The first three bytes are a UTF-8 byte order mark, which must be gone from the loaded text.
    // The two-byte characters near the end must come through unchanged.
    WriteRaw("Assets/Resources/Localization/English.txt", "\xEF\xBB\xBFkey\tvalue\nother\t\xC3\xA9t\xC3\xA9\n");
    Write("Assets/Resources/Localization/English.txt.meta", R"({"guid": "{G1}"})");
    WriteRaw("Assets/Resources/Localization/Orphan.txt", "no sidecar");
    Write("Assets/Resources/Config/Main.asset", R"({"guid": "{G2}", "class": "ContentTest.Settings", "fields": {"_text": {"guid": "{G1}"}}})");

    auto* text = Store().Load<TextAsset>("Localization/English");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "key\tvalue\nother\t\xC3\xA9t\xC3\xA9\n");
    EXPECT_EQ(text->GetName(), "English");
    EXPECT_EQ(Store().Load<Settings>("Config/Main")->_text.Get(), text);
    // Without a sidecar the file can't be loaded, and the check below shows that this logs no
    // error.
    EXPECT_EQ(Store().Load<TextAsset>("Localization/Orphan"), nullptr);
    ExpectNoErrors();
}

// One bad piece per case: exactly one error line naming the file and the field, and the rest of
// the same file still loads.
struct BadContentCase {
    // Names the case in failure messages, since the cases share one loop.
    const char* what;
    const char* projectPath;
    // A borrowed pointer: rows built from a std::string pass c_str(), so that string must outlive
    // the row. GUID marks are still in the text and are replaced when the file is written.
    const char* content;
    std::string expected;  // the whole line, or a prefix when it ends with "..."
    // Does the loading of the bad file as well as the checks on what is left of it. It gets the
    // store of the case's own runtime.
    std::function<void(ResourceStore&)> stillLoads;
};

// Each case runs in its own runtime and content folder, so this test has no fixture.
TEST(ContentBadPieces, EachBadPieceIsOneErrorLineAndLoadingGoesOn) {
    // Puts the given members after a valid "_hp": 5. The argument must be one or more complete
    // JSON members without a comma at either end.
    const auto probeWith = [](const std::string& fields) {
        return std::string(R"({"guid": "{G1}", "root": {"name": "Bad", "components": [{"class": "ContentTest.Probe", "fields": {"_hp": 5, )") +
               fields + "}}]}}";
    };
    // The shared check that a fault left the valid field alone. ASSERT_NE returns only from this
    // lambda, so the checks that follow it in the loop still run.
    const auto hpIsRead = [](ResourceStore& store) {
        auto* probe = store.Load<Probe>("Bad");
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->_hp, 5);
    };
    const std::string unknownClass =
        R"({"guid": "{G1}", "root": {"name": "Bad", "components": [{"class": "Nope"}, {"class": "ContentTest.Probe", "fields": {"_hp": 5}}]}})";
    const std::string unknownField = probeWith(R"("_nope": 1)");
    const std::string wrongType = probeWith(R"("_speed": "fast")");
    const std::string wrongRecord = probeWith(R"("_stats": [{"key": "a"}, {"key": "b", "value": 1.5}])");
    const std::string dangling = probeWith(R"("_peer": {"ref": "ghost"})");
    const std::string missingGuid = probeWith(R"("_settings": {"guid": "{G99}"})");
    // The id "self" does exist, but it names a GameObject where a Settings is wanted. This tests
    // the type check, not the lookup.
    const std::string wrongTarget = R"({"guid": "{G1}", "root": {"name": "Bad", "id": "self", "components": [
        {"class": "ContentTest.Probe", "fields": {"_hp": 5, "_settings": {"ref": "self"}}}]}})";

    // Error lines locate a fault by object name, then component class, then field, as in
    // 'Bad.Probe._nope'. Child objects are joined with a slash, as in 'Bad/Kid.id'. A component of
    // unknown class is given by its index, as in 'Bad.components[0].class'.
    const std::vector<BadContentCase> cases = {
        {"unknown class", "Assets/Resources/Bad.prefab", unknownClass.c_str(),
         "Assets/Resources/Bad.prefab: field 'Bad.components[0].class': unknown class 'Nope'", hpIsRead},
        {"unknown field", "Assets/Resources/Bad.prefab", unknownField.c_str(),
         "Assets/Resources/Bad.prefab: field 'Bad.Probe._nope': unknown field", hpIsRead},
        {"wrong type", "Assets/Resources/Bad.prefab", wrongType.c_str(),
         "Assets/Resources/Bad.prefab: field 'Bad.Probe._speed': expected a number",
         [](ResourceStore& store) {
             auto* probe = store.Load<Probe>("Bad");
             ASSERT_NE(probe, nullptr);
             EXPECT_EQ(probe->_hp, 5);
             // The refused "fast" leaves the initialiser of 2 in place; the field is not zeroed.
             EXPECT_FLOAT_EQ(probe->_speed, 2.0f);
         }},
        {"wrong type in a list of records", "Assets/Resources/Bad.prefab", wrongRecord.c_str(),
         "Assets/Resources/Bad.prefab: field 'Bad.Probe._stats[1].value': expected an integer", hpIsRead},
        {"reference of the wrong class", "Assets/Resources/Bad.prefab", wrongTarget.c_str(),
         "Assets/Resources/Bad.prefab: field 'Bad.Probe._settings': expected a reference to Settings, got GameObject", hpIsRead},
        {"dangling local reference", "Assets/Resources/Bad.prefab", dangling.c_str(),
         "Assets/Resources/Bad.prefab: field 'Bad.Probe._peer': no object or component with id 'ghost' in this file",
         hpIsRead},
        {"missing GUID", "Assets/Resources/Bad.prefab", missingGuid.c_str(),
         "Assets/Resources/Bad.prefab: field 'Bad.Probe._settings': no asset has the GUID " + Guid(99), hpIsRead},
        {"asset field of the wrong type", "Assets/Resources/Bad.asset",
         R"({"guid": "{G1}", "class": "ContentTest.Settings", "fields": {"_count": "many", "_title": "kept"}})",
         "Assets/Resources/Bad.asset: field '_count': expected an integer",
         [](ResourceStore& store) {
             auto* settings = store.Load<Settings>("Bad");
             ASSERT_NE(settings, nullptr);
             // 3 is the initialiser, kept because "many" isn't an integer. The valid _title in the
             // same file is still read.
             EXPECT_EQ(settings->_count, 3);
             EXPECT_EQ(settings->_title, "kept");
         }},
        {"malformed GUID in an asset", "Assets/Resources/Bad.asset",
         R"({"guid": "{G1}", "class": "ContentTest.Settings", "fields": {"_next": {"guid": "ABC"}, "_title": "kept"}})",
         "Assets/Resources/Bad.asset: field '_next': malformed GUID 'ABC' (expected 32 lower-case hexadecimal digits)",
         [](ResourceStore& store) { EXPECT_EQ(store.Load<Settings>("Bad")->_title, "kept"); }},
        {"unknown asset class", "Assets/Resources/Bad.asset", R"({"guid": "{G1}", "class": "Nope"})",
         "Assets/Resources/Bad.asset: field 'class': unknown class 'Nope'",
         [](ResourceStore& store) { EXPECT_EQ(store.Load<Object>("Bad"), nullptr); }},
        {"asset of a component class", "Assets/Resources/Bad.asset", R"({"guid": "{G1}", "class": "ContentTest.Probe"})",
         "Assets/Resources/Bad.asset: field 'class': 'ContentTest.Probe' is not an asset class",
         [](ResourceStore& store) { EXPECT_EQ(store.Load<Object>("Bad"), nullptr); }},
        {"not JSON", "Assets/Resources/Bad.asset", R"({"guid": "{G1}", "class": )",
         "Assets/Resources/Bad.asset: not valid JSON: ...",
         [](ResourceStore& store) { EXPECT_EQ(store.Load<Object>("Bad"), nullptr); }},
        {"not an object", "Assets/Resources/Bad.prefab", R"([1, 2])", "Assets/Resources/Bad.prefab: expected a JSON object",
         [](ResourceStore& store) { EXPECT_EQ(store.Load<Object>("Bad"), nullptr); }},
        {"missing guid", "Assets/Resources/Bad.asset", R"({"class": "ContentTest.Settings"})",
         "Assets/Resources/Bad.asset: field 'guid': missing",
         [](ResourceStore& store) { EXPECT_EQ(store.Load<Object>("Bad"), nullptr); }},
        {"upper-case guid", "Assets/Resources/Bad.prefab", R"({"guid": "C0FFEE00000000000000000000000001", "root": {}})",
         "Assets/Resources/Bad.prefab: field 'guid': expected 32 lower-case hexadecimal digits, got 'C0FFEE00000000000000000000000001'",
         [](ResourceStore& store) { EXPECT_EQ(store.Load<Object>("Bad"), nullptr); }},
        {"unknown object key", "Assets/Resources/Bad.prefab",
         R"({"guid": "{G1}", "root": {"name": "Bad", "actve": false, "components": [{"class": "ContentTest.Probe", "fields": {"_hp": 5}}]}})",
         "Assets/Resources/Bad.prefab: field 'Bad.actve': unknown field", hpIsRead},
        {"layer out of range", "Assets/Resources/Bad.prefab",
         R"({"guid": "{G1}", "root": {"name": "Bad", "layer": 32, "components": [{"class": "ContentTest.Probe", "fields": {"_hp": 5}}]}})",
         "Assets/Resources/Bad.prefab: field 'Bad.layer': expected an integer from 0 to 31", hpIsRead},
        {"duplicate local id", "Assets/Resources/Bad.prefab",
         R"({"guid": "{G1}", "root": {"name": "Bad", "id": "x", "children": [{"name": "Kid", "id": "x"}],
             "components": [{"class": "ContentTest.Probe", "fields": {"_hp": 5, "_target": {"ref": "x"}}}]}})",
         "Assets/Resources/Bad.prefab: field 'Bad/Kid.id': duplicate id 'x'; the first use keeps it",
         [](ResourceStore& store) {
             auto* root = store.Load<GameObject>("Bad");
             ASSERT_NE(root, nullptr);
             // Both the root and Kid claim "x". The root comes first and keeps it, so the
             // reference leads to the root.
             EXPECT_EQ(root->GetComponent<Probe>()->_target.Get(), root);
         }},
    };
    // Numbers no double holds, codecs that throw, bytes that are no UTF-8, nesting without end:
    // still one line each, and the default.
    const std::string hugeInList = probeWith(R"("_stats": [{"key": "a", "value": -1e999}])");
    // Only x overflows. The y of 2 is valid and must survive, so the case expects (0, 2, 0).
    const std::string hugeInVector = R"({"guid": "{G1}", "root": {"name": "Bad", "components": [
        {"class": "Transform", "fields": {"localPosition": {"x": 1e400, "y": 2}}}, {"class": "ContentTest.Probe", "fields": {"_hp": 5}}]}})";
    // 1e39 fits in a double but not in a float, whose largest value is about 3.4e38. It gets
    // through parsing and is refused only when the vector is read, so the error names the object
    // and not the place in the JSON.
    const std::string beyondFloat = R"({"guid": "{G1}", "root": {"name": "Bad", "components": [
        {"class": "Transform", "fields": {"localPosition": {"x": 1e39}}}, {"class": "ContentTest.Probe", "fields": {"_hp": 5}}]}})";
    const std::string throwingCodec = R"({"guid": "{G1}", "root": {"name": "Bad", "components": [
        {"class": "ContentTest.Gauge", "fields": {"_reading": {"level": "high"}, "_count": 4}}]}})";
    // An ordinary literal, not a raw one, because \xff has to become a single byte. In a raw
    // string it would stay as four plain characters.
    const std::string badUtf8 = "{\"guid\": \"{G1}\", \"class\": \"ContentTest.Settings\", \"fields\": {\"_title\": \"\xff\"}}";
    // Each tree level adds an object and, except for the last, an array. With the outer object,
    // 20000 levels nest 40000 deep, far beyond the 1024 that the reader accepts.
    const std::string endless = R"({"guid": "{G1}", "root": )" + NestedTree(20000) + "}";
    // One object more than a tree may have. At 257 levels the JSON nests only 514 deep, so it
    // stays under the 1024 limit and the fault is found by the object tree check.
    const std::string tooDeep = R"({"guid": "{G1}", "root": )" + NestedTree(Transform::MaxDepth + 1) + "}";
    // For faults that cost the whole file. Asking for the base class Object means a null can't be
    // put down to a mismatch of type.
    const auto leftOut = [](ResourceStore& store) { EXPECT_EQ(store.Load<Object>("Bad"), nullptr); };
    // Errors for numbers too large to parse give the place in the JSON, such as
    // 'root.components[0].fields', where the rows above use object and class names.
    const std::vector<BadContentCase> hostile = {
        {"number too large for a double in an asset", "Assets/Resources/Bad.asset",
         R"({"guid": "{G1}", "class": "ContentTest.Settings", "fields": {"_speed": 1e400, "_title": "kept"}})",
         "Assets/Resources/Bad.asset: field 'fields._speed': number overflow parsing '1e400'; the field keeps its default",
         [](ResourceStore& store) {
             auto* settings = store.Load<Settings>("Bad");
             ASSERT_NE(settings, nullptr);
             EXPECT_FLOAT_EQ(settings->_speed, 1.5f);
             EXPECT_EQ(settings->_title, "kept");
         }},
        {"number too large inside a list of records", "Assets/Resources/Bad.prefab", hugeInList.c_str(),
         "Assets/Resources/Bad.prefab: field 'root.components[0].fields._stats[0].value': number overflow parsing '-1e999'; "
         "the field keeps its default",
         [](ResourceStore& store) {
             auto* probe = store.Load<Probe>("Bad");
             ASSERT_NE(probe, nullptr);
             EXPECT_EQ(probe->_hp, 5);
             // The record itself stays in the list with its key; only the overflowing value falls
             // back to 0.
             ASSERT_EQ(probe->_stats.size(), 1u);
             EXPECT_EQ(probe->_stats[0].key, "a");
             EXPECT_EQ(probe->_stats[0].value, 0);
         }},
        {"number too large as a list element", "Assets/Resources/Bad.asset",
         R"({"guid": "{G1}", "class": "ContentTest.Settings", "fields": {"_stats": [{"key": "a"}, 1e400], "_title": "kept"}})",
         "Assets/Resources/Bad.asset: field 'fields._stats': number overflow parsing '1e400' at [1]; the field keeps its default",
         [](ResourceStore& store) {
             auto* settings = store.Load<Settings>("Bad");
             ASSERT_NE(settings, nullptr);
             // Here the overflowing number is a list element, not a member of a record. It costs
             // the whole list, including the valid record at [0].
             EXPECT_TRUE(settings->_stats.empty());
             EXPECT_EQ(settings->_title, "kept");
         }},
        {"number too large in a vector", "Assets/Resources/Bad.prefab", hugeInVector.c_str(),
         "Assets/Resources/Bad.prefab: field 'root.components[0].fields.localPosition.x': number overflow parsing '1e400'; "
         "the field keeps its default",
         [](ResourceStore& store) {
             auto* root = store.Load<GameObject>("Bad");
             ASSERT_NE(root, nullptr);
             // Compare the next case: a number that overflows in parsing costs only its own
             // member, so y is kept.
             EXPECT_EQ(root->GetTransform().GetLocalPosition(), Vector3(0, 2, 0));
         }},
        {"number beyond the float range", "Assets/Resources/Bad.prefab", beyondFloat.c_str(),
         "Assets/Resources/Bad.prefab: field 'Bad.Transform.localPosition': member 'x' is out of range",
         [](ResourceStore& store) {
             auto* root = store.Load<GameObject>("Bad");
             ASSERT_NE(root, nullptr);
             // A member beyond the float range makes the whole vector keep its default.
             EXPECT_EQ(root->GetTransform().GetLocalPosition(), Vector3::Zero());
         }},
        {"integer beyond 64 bits", "Assets/Resources/Bad.asset",
         R"({"guid": "{G1}", "class": "ContentTest.Settings", "fields": {"_count": 123456789012345678901234567890}})",
         "Assets/Resources/Bad.asset: field '_count': expected an integer",
         [](ResourceStore& store) { EXPECT_EQ(store.Load<Settings>("Bad")->_count, 3); }},
        {"number too large for the guid", "Assets/Resources/Bad.asset", R"({"guid": 1e400, "class": "ContentTest.Settings"})",
         "Assets/Resources/Bad.asset: field 'guid': missing", leftOut},
        {"a codec that throws", "Assets/Resources/Bad.prefab", throwingCodec.c_str(),
         "Assets/Resources/Bad.prefab: field 'Bad.Gauge._reading': type must be number, but is string; the field keeps its default",
         [](ResourceStore& store) {
             auto* gauge = store.Load<Gauge>("Bad");
             ASSERT_NE(gauge, nullptr);
             // The exception from Reading's codec is caught and reported for this one field. The
             // level stays at its initial 1, and _count is still read.
             EXPECT_EQ(gauge->_reading.level, 1);
             EXPECT_EQ(gauge->_count, 4);
         }},
        {"bytes that are no UTF-8", "Assets/Resources/Bad.asset", badUtf8.c_str(), "Assets/Resources/Bad.asset: not valid JSON: ...", leftOut},
        {"nesting without end", "Assets/Resources/Bad.prefab", endless.c_str(),
         "Assets/Resources/Bad.prefab: nested more than 1024 levels deep (at 'root.children[0].children[0].children[0].children...'); "
         "the file is left out",
         leftOut},
        {"an object tree deeper than the limit", "Assets/Resources/Bad.prefab", tooDeep.c_str(),
         "Assets/Resources/Bad.prefab: field 'root': the object tree is more than 256 levels deep; it is left out", leftOut},
    };
    // Copies the rows, but their content pointers still lead to the strings declared above, which
    // live until the test ends.
    std::vector<BadContentCase> all = cases;
    all.insert(all.end(), hostile.begin(), hostile.end());
    for (const BadContentCase& test : all) {
        SCOPED_TRACE(test.what);
        // A fresh folder for each case, because many cases write the same path. It is declared
        // before the runtime and so is destroyed after it.
        TempDir dir;
        WriteFile(dir.Path(), test.projectPath, WithGuids(test.content));
        // A sound neighbour in the same folder must be untouched by the fault.
        WriteFile(dir.Path(), "Assets/Resources/Good.asset", WithGuids(R"({"guid": "{G50}", "class": "ContentTest.OtherSettings", "fields": {"_value": 1}})"));
        // Shared because the runtime's log holds it as a sink, while the entries are read here
        // after that runtime is gone.
        auto log = std::make_shared<LogCapture>();
        std::vector<std::string> errors;
        {
            // The inner scope ends the runtime before the errors are counted, so anything logged
            // while it shuts down counts too.
            Runtime runtime(OptionsFor(dir.Path()));
            // Added before the store is first asked for, so that errors from then on are captured.
            runtime.GetLog().AddSink(log);
            ResourceStore& store = runtime.Service<ResourceStore>();
            // The bad file is loaded first, so the neighbour is then read by a store that has
            // already met the fault.
            test.stillLoads(store);
            auto* good = store.Load<OtherSettings>("Good");
            ASSERT_NE(good, nullptr);
            EXPECT_EQ(good->_value, 1);
        }
        for (const LogEntry& entry : log->Entries())
            if (entry.level == LogLevel::Error) errors.push_back(entry.text);
        // Exactly one line is wanted, so a fault that is reported twice fails as well as a silent
        // one. A failed ASSERT here ends the whole test, and later cases don't run.
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        const std::string& line = errors[0];
        // Used where the line ends in a parser's own wording. The three dots are cut off and only
        // the part before them is compared. A line shorter than the prefix simply compares
        // unequal, since substr from 0 doesn't throw.
        if (test.expected.ends_with("...")) {
            const std::string prefix = test.expected.substr(0, test.expected.size() - 3);
            EXPECT_EQ(line.substr(0, prefix.size()), prefix) << line;
        } else {
            EXPECT_EQ(line, test.expected);
        }
    }
}

// The counterpart of the case one level deeper: together they pin the limit as inclusive.
TEST_F(ContentLoadingTest, ATreeAsDeepAsTheLimitLoads) {
    Write("Assets/Resources/Deep.prefab", R"({"guid": "{G1}", "root": )" + NestedTree(Transform::MaxDepth) + "}");
    auto* root = Store().Load<GameObject>("Deep");
    ASSERT_NE(root, nullptr);
    // SubtreeDepth counts the root as a level, so it equals the number passed to NestedTree.
    EXPECT_EQ(root->GetTransform().SubtreeDepth(), Transform::MaxDepth);
    ExpectNoErrors();
}

// Three files claim one GUID, and the first in path order keeps it. C is a prefab, which shows
// that GUIDs are unique across kinds of file and not just among assets.
TEST_F(ContentLoadingTest, DuplicateGuidsAreOneLineEachAndTheFirstPathWins) {
    Write("Assets/Resources/A.asset", R"({"guid": "{G1}", "class": "ContentTest.OtherSettings", "fields": {"_value": 1}})");
    Write("Assets/Resources/B.asset", R"({"guid": "{G1}", "class": "ContentTest.OtherSettings", "fields": {"_value": 2}})");
    Write("Assets/Resources/C.prefab", R"({"guid": "{G1}", "root": {}})");
    auto* a = Store().Load<OtherSettings>("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Database().LoadGuid(Guid(1)), a);
    // The files left out can't be reached by their own paths either, not only by the GUID.
    EXPECT_EQ(Store().Load<OtherSettings>("B"), nullptr);
    EXPECT_EQ(Store().Load<GameObject>("C"), nullptr);
    ExpectErrors({
        "Assets/Resources/B.asset: field 'guid': GUID " + Guid(1) + " is already used by Assets/Resources/A.asset; this file is left out",
        "Assets/Resources/C.prefab: field 'guid': GUID " + Guid(1) + " is already used by Assets/Resources/A.asset; this file is left out",
    });
}

TEST_F(ContentLoadingTest, SceneFaultsAreReportedAndTheRestOfTheSceneLoads) {
    // Holds three separate faults: an unknown key on the scene, an entry in objects that isn't an
    // object, and a wrong type in a component field. The valid reference to "later" sits beside
    // the last one.
    Write("Assets/Scenes/A.scene", R"({"guid": "{G1}", "extra": 1, "objects": [
        7,
        {"name": "Kept", "components": [{"class": "ContentTest.Probe", "fields": {"_target": {"ref": "later"}, "_hp": "x"}}]},
        {"name": "Later", "id": "later"}]})");
    WriteBuildSettings(R"(["Assets/Scenes/A.scene"])");
    // Installing succeeds because the scene file is present and usable; the faults inside it are
    // expected only after the load.
    ASSERT_TRUE(InstallContent(GetRuntime()));
    Scene* scene = GetRuntime().Scenes().LoadScene(0);
    ASSERT_NE(scene, nullptr);
    ExpectErrors({
        "Assets/Scenes/A.scene: field 'extra': unknown field",
        "Assets/Scenes/A.scene: field 'objects[0]': expected an object",
        "Assets/Scenes/A.scene: field 'Kept.Probe._hp': expected an integer",
    });
    GameObject* kept = Root(*scene, "Kept");
    ASSERT_NE(kept, nullptr);
    // The reference points forward past a bad field and must still resolve, although an entry of
    // the objects list was dropped.
    EXPECT_EQ(kept->GetComponent<Probe>()->_target.Get(), Root(*scene, "Later"));
    // A component with a refused field still wakes, and only once.
    EXPECT_EQ(kept->GetComponent<Probe>()->awakeCount, 1);
}

}  // namespace
}  // namespace engine::contenttest
