/*
 * Tests a link that stores a GUID, derives path, name and type from it through the GUID map, and
 * loads and releases the asset behind it. The fixture writes real content and generates the map
 * from it, so a link is followed all the way from GUID to loaded object. A load raises OnLoaded,
 * at once or in a later frame, and Dispose lets go of the asset but keeps the GUID. Lifetimes are
 * watched through Ref handles, which turn false when their object is gone, so the exact order of
 * frames, flushes and unloads is part of what is tested.
 */
#include "framework/assets/ResourceAssetLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/GuidMap.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ResourceStore.h"
#include "engine/media/AudioListener.h"
#include "engine/media/Sprite.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using Quenlow::ResourcesFramework::ResourceAssetLink;

const std::string ScreenPath = "Assets/Resources/Prefabs/Screens/MenuScreen.prefab";
const std::string BarePath = "Assets/Resources/Prefabs/Bare.prefab";
const std::string CoinPath = "Assets/Resources/Icons/Coin.asset";
const std::string OutsidePath = "Assets/Art/Outside.prefab";
// Well formed but in no map, so a link with it fails at the lookup and not over its shape.
const std::string UnknownGuid = "00000000000000000000000000000abc";

// Content with a screen template (it carries an AudioListener), a bare template, a sprite and a
// template outside any "Resources/" folder, and the GUID map generated from it.
class ResourceAssetLinkTest : public RuntimeFixture {
protected:
    // The map is generated from the content files and therefore has to be written after them.
    ResourceAssetLinkTest() {
        WriteContent(ScreenPath, {{"root", {{"components", {{{"class", "AudioListener"}}}}}}});
        WriteContent(BarePath, {{"root", {{"name", "Bare"}}}});
        WriteContent(CoinPath, {{"class", "Sprite"}, {"fields", {{"width", 64}, {"height", 64}}}});
        WriteContent(OutsidePath, {{"root", {{"name", "Outside"}}}});
        InstallContent();
        engine::WriteGuidMap(contentDir);
    }

    static ResourceAssetLink Link(const std::string& projectPath) { return ResourceAssetLink(GuidFor(projectPath)); }
    engine::ResourceStore& Store() { return runtime.Service<engine::ResourceStore>(); }

    // Counts OnLoaded raises of a link.
    struct Counter {
        int raised = 0;
        void Watch(ResourceAssetLink& link) {
            link.OnLoaded.Add([this] { ++raised; });
        }
    };
};

TEST_F(ResourceAssetLinkTest, AScreenTemplateResolvesToItsResourcePathNameAndTemplateType) {
    ResourceAssetLink link = Link(ScreenPath);
    EXPECT_FALSE(link.IsEmpty());
    EXPECT_EQ(link.FullPath(), ScreenPath);
    // The folders up to and including "Resources/" and the extension are both cut off, which
    // leaves the form that the store loads by.
    EXPECT_EQ(link.ResourcePath(), "Prefabs/Screens/MenuScreen");
    EXPECT_EQ(link.Name(), "MenuScreen");
    EXPECT_TRUE(link.IsResource());
    // The type is known before anything is loaded, as it comes from the path's text.
    EXPECT_EQ(&link.AssetType(), &engine::GameObject::StaticClass());

    Counter counter;
    counter.Watch(link);
    engine::Object* loaded = link.LoadedAsset();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(link.IsLoaded());
    EXPECT_NE(dynamic_cast<engine::GameObject*>(loaded), nullptr);
    // Asking the store directly gives the same object, so the link shares the store's asset and
    // holds no copy of its own.
    EXPECT_EQ(loaded, Store().Load("Prefabs/Screens/MenuScreen", engine::GameObject::StaticClass()));
    EXPECT_EQ(counter.raised, 1);
    // Loading a loaded link again changes nothing and raises nothing.
    link.Load();
    EXPECT_EQ(link.LoadedAsset(), loaded);
    EXPECT_EQ(counter.raised, 1);
}

TEST_F(ResourceAssetLinkTest, AnEmptyLinkHasNoPathAndLoadsNothing) {
    ResourceAssetLink link;
    EXPECT_TRUE(link.IsEmpty());
    EXPECT_EQ(link.FullPath(), "");
    EXPECT_FALSE(link.IsResource());
    EXPECT_EQ(link.LoadedAsset(), nullptr);
    bool called = false;
    // With nothing to load the callback still runs, and runs inside the call, so a caller waiting
    // for it is not left hanging.
    link.LoadAsync([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(link.LoadAsyncTask().IsCompleted());
}

// Unknown GUIDs and paths outside "Resources/": the synchronous load finds nothing without a log
// line (callers name what was missing) and still raises OnLoaded; the asynchronous forms finish
// at once with one error line, so nothing awaits them for good.
TEST_F(ResourceAssetLinkTest, ALinkThatIsNoResourceLoadsNothingAndItsAsyncLoadsFinishAtOnce) {
    struct Case {
        std::string guid;
        const char* fragment;
    };
    for (const Case& c : {Case{GuidFor(OutsidePath), "is not under a \"Resources/\" folder"}, Case{UnknownGuid, "is not in the GUID map"}}) {
        SCOPED_TRACE(c.guid);
        ResourceAssetLink link(c.guid);
        EXPECT_FALSE(link.IsResource());
        EXPECT_EQ(link.ResourcePath(), "");
        Counter counter;
        counter.Watch(link);
        link.Load();
        EXPECT_FALSE(link.IsLoaded());
        EXPECT_EQ(counter.raised, 1);

        bool called = false;
        link.LoadAsync([&] { called = true; });
        EXPECT_TRUE(called);
        EXPECT_EQ(counter.raised, 2);
        ExpectErrors(1, c.fragment);

        // Each asynchronous call logs its own error line; an earlier report for the same GUID does
        // not silence it.
        engine::Task<> task = link.LoadAsyncTask();
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_EQ(counter.raised, 3);
        ExpectErrors(1, c.fragment);
    }
    // The name needs only the map entry, so it is there even for a path that cannot be loaded.
    EXPECT_EQ(Link(OutsidePath).Name(), "Outside");
}

TEST_F(ResourceAssetLinkTest, LoadAsyncFinishesInALaterFrameAndRaisesOnLoadedBeforeTheCallback) {
    ResourceAssetLink link = Link(CoinPath);
    std::string journal;
    link.OnLoaded.Add([&] { journal += "loaded "; });
    // The callback notes whether the link is loaded at that moment, so the journal proves the
    // state as well as the order.
    link.LoadAsync([&] { journal += link.IsLoaded() ? "callback" : "callback-unloaded"; });
    // The call itself must run neither handler; both wait for the frame below.
    EXPECT_EQ(journal, "");
    EXPECT_FALSE(link.IsLoaded());
    Frame();
    EXPECT_EQ(journal, "loaded callback");
    auto* sprite = dynamic_cast<engine::Sprite*>(link.LoadedAsset());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Width(), 64);

    // Already loaded: the callback runs inside the call, OnLoaded stays quiet.
    journal.clear();
    link.LoadAsync([&] { journal += "again"; });
    EXPECT_EQ(journal, "again");
}

TEST_F(ResourceAssetLinkTest, LoadAsyncTaskCompletesAfterTheLoadAndAtOnceWhenLoaded) {
    ResourceAssetLink link = Link(ScreenPath);
    Counter counter;
    counter.Watch(link);
    engine::Task<> task = link.LoadAsyncTask();
    EXPECT_FALSE(task.IsCompleted());
    // Sets an upper limit of five frames and leaves the exact frame open.
    EXPECT_LE(FramesUntil([&] { return task.IsCompleted(); }, 5), 5);
    EXPECT_TRUE(link.IsLoaded());
    EXPECT_EQ(counter.raised, 1);

    EXPECT_TRUE(link.LoadAsyncTask().IsCompleted());
    EXPECT_EQ(counter.raised, 1);
}

TEST_F(ResourceAssetLinkTest, GetLoadedAssetAsReadsAComponentOfATemplateOnly) {
    ResourceAssetLink screen = Link(ScreenPath);
    EXPECT_NE(screen.GetLoadedAssetAs<engine::AudioListener>(), nullptr);
    // No load was asked for by name: reading the component loaded the template.
    EXPECT_TRUE(screen.IsLoaded());
    EXPECT_EQ(Link(BarePath).GetLoadedAssetAs<engine::AudioListener>(), nullptr);
    ResourceAssetLink coin = Link(CoinPath);
    // A sprite is no template and has no components to search, so the answer is null, but the
    // asset is loaded all the same. Null alone therefore does not tell whether the load worked.
    EXPECT_EQ(coin.GetLoadedAssetAs<engine::AudioListener>(), nullptr);
    EXPECT_EQ(coin.GetLoadedAssetAs<engine::Transform>(), nullptr);
    EXPECT_TRUE(coin.IsLoaded());
    EXPECT_EQ(ResourceAssetLink(UnknownGuid).GetLoadedAssetAs<engine::AudioListener>(), nullptr);
}

TEST_F(ResourceAssetLinkTest, DisposingATemplateLinkFreesTheTemplateOneFrameLaterAndKeepsTheGuid) {
    ResourceAssetLink link = Link(BarePath);
    const engine::Ref<engine::Object> first = link.LoadedAsset();
    ASSERT_TRUE(first);
    link.Dispose();
    EXPECT_FALSE(link.IsLoaded());
    EXPECT_EQ(link.AssetGuid, GuidFor(BarePath));
    // The flush carries out destruction that is already queued. The template surviving it shows
    // that Dispose has not queued it yet.
    runtime.Objects().Flush();
    EXPECT_TRUE(first) << "unloaded at once, not a frame later";
    Frame();
    EXPECT_FALSE(first);

    const engine::Ref<engine::Object> second = link.LoadedAsset();
    ASSERT_TRUE(second);
    // A new id proves that the template was read afresh and the old object was not revived.
    EXPECT_NE(second.Id(), first.Id());
    link.Dispose();
    // A second Dispose finds nothing loaded and must do no harm.
    link.Dispose();
}

TEST_F(ResourceAssetLinkTest, OutsidePlayModeATemplateIsUnloadedAtOnce) {
    ResourceAssetLink link = Link(BarePath);
    const engine::Ref<engine::Object> loaded = link.LoadedAsset();
    // Outside play mode the link does not wait for a frame: the flush below is enough, and no
    // Frame() is run.
    runtime.App().isPlaying = false;
    link.Dispose();
    runtime.Objects().Flush();
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(link.IsLoaded());
}

TEST_F(ResourceAssetLinkTest, ATemplateWithALiveCopyOutlivesItsDisposedLink) {
    ResourceAssetLink link = Link(ScreenPath);
    const engine::Ref<engine::GameObject> templateObject = dynamic_cast<engine::GameObject*>(link.LoadedAsset());
    ASSERT_TRUE(templateObject);
    const engine::Ref<engine::GameObject> copy = engine::Instantiate(*templateObject);
    ASSERT_TRUE(copy);
    link.Dispose();
    // One frame more than a template without copies needs to disappear, so surviving this is no
    // matter of timing.
    Frames(2);
    EXPECT_TRUE(templateObject);
    EXPECT_TRUE(copy);
    // The order matters: the copy has to be gone before the store looks for unused assets,
    // otherwise it still holds the template, and the last frame carries out the unload.
    engine::Object::Destroy(copy.Get());
    Frame();
    Store().UnloadUnusedAssets();
    Frame();
    EXPECT_FALSE(templateObject);
}

TEST_F(ResourceAssetLinkTest, DisposingAPlainAssetReleasesItSoTheNextLoadReadsItAgain) {
    ResourceAssetLink link = Link(CoinPath);
    const engine::Ref<engine::Object> first = link.LoadedAsset();
    ASSERT_TRUE(first);
    link.Dispose();
    EXPECT_FALSE(link.IsLoaded());
    // After Dispose the store no longer hands out the first sprite, so this load makes a second
    // object.
    const engine::Ref<engine::Object> second = link.LoadedAsset();
    ASSERT_TRUE(second);
    EXPECT_NE(second.Id(), first.Id());
    // Exactly one asset is unused, the first sprite; the second is held by the link.
    EXPECT_EQ(Store().UnloadUnusedAssets(), 1);
    Frame();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

TEST_F(ResourceAssetLinkTest, ALinkDestroyedWhileItsLoadIsPendingDropsTheResult) {
    auto link = std::make_unique<ResourceAssetLink>(GuidFor(ScreenPath));
    bool called = false;
    link->OnLoaded.Add([&] { called = true; });
    link->LoadAsync([&] { called = true; });
    engine::Task<> task = link->LoadAsyncTask();
    link.reset();
    // Ample time for the load to finish, as an asynchronous load in another test here is done
    // after one frame.
    Frames(3);
    EXPECT_FALSE(called);
    // The task stays open for good and is not completed early, so code awaiting it does not go on
    // with a link that no longer exists.
    EXPECT_FALSE(task.IsCompleted());
}

TEST_F(ResourceAssetLinkTest, ALinkDestroyedByItsOwnOnLoadedHandlerStopsThere) {
    auto link = std::make_unique<ResourceAssetLink>(GuidFor(CoinPath));
    bool called = false;
    // The link dies in the middle of its own raise. Whatever follows the raise inside the link
    // must not touch its members, and the pending callback is dropped.
    link->OnLoaded.Add([&] { link.reset(); });
    link->LoadAsync([&] { called = true; });
    Frame();
    EXPECT_EQ(link, nullptr);
    EXPECT_FALSE(called);
}

TEST_F(ResourceAssetLinkTest, ACopyCarriesTheGuidButNotTheLoadedAssetOrTheSubscribers) {
    ResourceAssetLink original = Link(CoinPath);
    Counter counter;
    counter.Watch(original);
    original.Load();
    ResourceAssetLink copy = original;
    EXPECT_EQ(copy.AssetGuid, original.AssetGuid);
    EXPECT_FALSE(copy.IsLoaded());
    // The copy has no subscribers, so the counter on the original stays at 1, and both links end
    // up with the one object that the store holds.
    copy.Load();
    EXPECT_EQ(counter.raised, 1);
    EXPECT_EQ(copy.LoadedAsset(), original.LoadedAsset());

    // Assigning the same GUID (the content loader does) keeps the load; another GUID drops it.
    original = copy;
    EXPECT_TRUE(original.IsLoaded());
    original = Link(ScreenPath);
    EXPECT_FALSE(original.IsLoaded());
    EXPECT_EQ(original.Name(), "MenuScreen");
    // The count goes up to 2, so assigning another GUID dropped the asset but kept the subscribers
    // of the link assigned to.
    original.Load();
    EXPECT_EQ(counter.raised, 2);
}

TEST_F(ResourceAssetLinkTest, DerivedTextsFollowAGuidChangedInPlace) {
    ResourceAssetLink link = Link(ScreenPath);
    EXPECT_EQ(link.Name(), "MenuScreen");
    // The GUID is a plain field written without any notice to the link, so path, name and type
    // have to follow its current value and not one remembered from earlier calls.
    link.AssetGuid = GuidFor(CoinPath);
    EXPECT_EQ(link.FullPath(), CoinPath);
    EXPECT_EQ(link.ResourcePath(), "Icons/Coin");
    EXPECT_EQ(&link.AssetType(), &engine::Object::StaticClass());
    link.AssetGuid.clear();
    EXPECT_EQ(link.FullPath(), "");
    EXPECT_EQ(link.Name(), "");
}

// Path texts from map lines that need no files behind them.
class ResourceAssetLinkPathTest : public RuntimeFixture {};

TEST_F(ResourceAssetLinkPathTest, PathsMapToResourcePathNameAndType) {
    struct Case {
        std::string path, resourcePath, name;
        bool isTemplate;
    };
    // The first "Resources/" folder marks the start, so Boss keeps the second one in its resource
    // path. Only the last extension is cut, and a dot in a folder name is left alone, as in
    // "v1.2/Thing". "Sky.prefab.asset" still counts as a template. A path ending in a slash has no
    // name but can be a resource, unless nothing follows "Resources/".
    const Case cases[] = {
        {"Assets/Resources/Prefabs/Screens/MenuScreen.prefab", "Prefabs/Screens/MenuScreen", "MenuScreen", true},
        {"Assets/Resources/Levels/Resources/Boss.prefab", "Levels/Resources/Boss", "Boss", true},
        {"Assets/Plugins/Resources/Config.asset", "Config", "Config", false},
        {"Assets/Resources/Texts/Readme", "Texts/Readme", "Readme", false},
        {"Assets/Resources/v1.2/Thing", "v1.2/Thing", "Thing", false},
        {"Assets/Resources/Sky.prefab.asset", "Sky.prefab", "Sky.prefab", true},
        {"Assets/Art/Hero.prefab", "", "Hero", true},
        {"Assets/Resources/Folder/", "Folder/", "", false},
        {"Assets/Resources/", "", "", false},
    };
    std::string map;
    // Each GUID is made from its path, so the paths in the table have to differ; of a GUID given
    // twice the map keeps only the first line.
    for (std::size_t i = 0; i < std::size(cases); ++i) map += GuidFor(cases[i].path) + cases[i].path + "\n";
    WriteText("Data/guids", map);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ResourceAssetLink link(GuidFor(c.path));
        EXPECT_EQ(link.FullPath(), c.path);
        EXPECT_EQ(link.ResourcePath(), c.resourcePath);
        EXPECT_EQ(link.IsResource(), !c.resourcePath.empty());
        EXPECT_EQ(link.Name(), c.name);
        EXPECT_EQ(&link.AssetType(), c.isTemplate ? &engine::GameObject::StaticClass() : &engine::Object::StaticClass());
    }
}

}  // namespace
