/*
 * Exercises the life of a pooled particle effect, from spawning through its timed return to the
 * reuse of its object. EffectsManager takes an EffectSpawnInfo and gives back a shared
 * SpawnedEffect handle, which alone should decide when the object goes back to its ObjectsPool.
 * Many tests keep the raw object as well as the handle, so they can see whether the pool or a
 * later user has it. Spawner components, scriptable spawners and EffectsUtils reach the same
 * manager by other routes. The last tests cover the helpers that list, replay or publish particle
 * systems.
 */
#include "framework/pools/EffectsManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/AssetDatabase.h"
#include "framework/pools/CompleteParticles.h"
#include "framework/pools/Effect.h"
#include "framework/pools/EffectSpawner.h"
#include "framework/pools/EffectsUtils.h"
#include "framework/pools/ParticleContainer.h"
#include "framework/pools/ScriptableEffectSpawner.h"
#include "framework/states/GameContainer.h"
#include "tests/framework/levels/TestLevels.h"
#include "tests/framework/pools/PoolFixture.h"

namespace {

using engine::Object;
using engine::ParticleSystem;
using engine::Transform;
using json = nlohmann::json;

// A frame is 0.125 s in these tests, so eight frames make one second. The lifetimes used are
// multiples of that, which makes an effect expire exactly on a frame and lets a test check the
// frame before it.
class EffectsTest : public PoolFixture {
protected:
    EffectsManager& Effects() { return EffectsManager::Instance(); }

    // The default lifetime is 1 s here, shorter than the 5 s that EffectSpawnInfo itself starts
    // with. The source transform and automatic return stay on unless a test changes them.
    static EffectSpawnInfo InfoFor(ParticleSystem* source, float lifeTime = 1, bool isUnscaled = false) {
        EffectSpawnInfo info;
        info.SourceEffect = source;
        info.LifeTime = lifeTime;
        info.IsUnscaled = isUnscaled;
        return info;
    }
    // Makes a new root object on each call. Position and rotation are world values, while the
    // scale is local, which is the same thing for an object without a parent.
    Transform& SpawnPoint(Vector3 position, Quaternion rotation = Quaternion::Identity(), Vector3 scale = Vector3::One()) {
        Transform& point = GameObject::Create("SpawnPoint")->GetTransform();
        point.SetPosition(position);
        point.SetRotation(rotation);
        point.SetLocalScale(scale);
        return point;
    }
    template <class T>
    T* LoadAsset(const std::string& projectPath) {
        // The cast gives null for a missing asset and for one of another type. The check is not
        // fatal because gtest's fatal assertions need a void function, so callers that depend on
        // the result assert again.
        T* asset = dynamic_cast<T*>(runtime.Service<engine::AssetDatabase>().LoadProjectPath(projectPath));
        EXPECT_NE(asset, nullptr) << projectPath;
        return asset;
    }
    // Needs a live handle whose object still exists. Tests call it right after spawning and keep
    // the pointer, since the handle may lose its effect later.
    static GameObject* ObjectOf(const std::shared_ptr<SpawnedEffect>& effect) { return effect->Effect()->GetGameObject(); }
    // Back in its pool: free, inactive, under the pool object.
    void ExpectInPool(GameObject* object) {
        // Asserted before use, because an object that did not come from a pool has none.
        ObjectsPool* pool = Pools().PoolOf(*object);
        ASSERT_NE(pool, nullptr);
        EXPECT_TRUE(pool->IsFree(*object));
        EXPECT_FALSE(object->ActiveSelf());
        EXPECT_EQ(object->GetTransform().GetParent(), &pool->GetTransform());
    }
};

TEST_F(EffectsTest, AMissingSourceWarnsAndGivesNoHandle) {
    // The missing source is reported through both routes, the manager and EffectsUtils, which
    // makes the two warnings expected below.
    EXPECT_EQ(Effects().PlayEffect(EffectSpawnInfo{}, nullptr), nullptr);
    EXPECT_EQ(EffectsUtils::Spawn(EffectSpawnInfo{}, &SpawnPoint({})), nullptr);
    ExpectLog(engine::LogLevel::Warning, 2, "Can't find effect");
}

TEST_F(EffectsTest, ATemplateEffectPlaysAtTheSpawnPointAndReturnsAfterItsLifetimeOnItsClock) {
    struct Case {
        const char* name;
        bool isUnscaled;
        float timeScale;
        bool returnedAfterOneSecond;
    };
    // With time scale 0 the scaled clock stands still and the effect stays out. An unscaled effect
    // runs out on real frame time.
    const Case cases[] = {
        {"scaled", false, 1, true},
        {"scaled while paused", false, 0, false},
        {"unscaled while paused", true, 0, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left the time scale at 0, and the first frame of each case
        // has to run at normal speed.
        SetTimeScale(1);
        // A fresh name for each case gives it its own template, so no object from an earlier case
        // can be reused.
        ParticleSystem* source = MakeEffectTemplate("Hit" + std::to_string(++index), 3, 10);
        const Quaternion turn = Quaternion::Euler(0, 0, 90);
        Transform& point = SpawnPoint({4, 5, 6}, turn);
        std::shared_ptr<SpawnedEffect> effect = Effects().PlayEffect(InfoFor(source, 1, c.isUnscaled), &point);
        ASSERT_NE(effect, nullptr);
        GameObject* object = ObjectOf(effect);
        EXPECT_EQ(object->GetName(), source->GetName());
        // A template has no place in a scene of its own, so the effect goes under the spawn point
        // and takes its position and rotation.
        EXPECT_EQ(object->GetTransform().GetParent(), &point);
        ExpectNear(object->GetTransform().GetPosition(), {4, 5, 6});
        ExpectSameRotation(object->GetTransform().GetRotation(), turn);
        EXPECT_TRUE(effect->Effect()->IsPlaying());
        // The burst is emitted on this first frame, before the time scale changes, so the count of
        // 3 holds for the paused cases too.
        Frame();
        EXPECT_EQ(effect->Effect()->ParticleCount(), 3);

        SetTimeScale(c.timeScale);
        Frames(6);  // 0.875 s in all
        EXPECT_TRUE(object->ActiveSelf());
        EXPECT_FALSE(effect->IsDestroyed());
        // The eighth frame brings the clock to exactly 1 s. In the paused, scaled case it is still
        // at 0.125 s.
        Frame();
        EXPECT_EQ(effect->IsDestroyed(), c.returnedAfterOneSecond);
        if (c.returnedAfterOneSecond) ExpectInPool(object);
    }
}

TEST_F(EffectsTest, ASceneSourceIsSwitchedOffByItsSpawnerAndPlaysInItsOwnPlace) {
    Transform& holder = GameObject::Create("Holder")->GetTransform();
    // With the source at (1, 0, 0) below this holder, its world position is (1, 10, 0), which is
    // where the effect is expected.
    holder.SetPosition({0, 10, 0});
    GameObject* sourceObject = GameObject::Create("Flame");
    sourceObject->GetTransform().SetParent(&holder, false);
    sourceObject->GetTransform().SetLocalPosition({1, 0, 0});
    auto* source = sourceObject->AddComponent<ParticleSystem>();
    ConfigureBurst(*source, 2, 5);

    GameObject* spawnerObject = GameObject::Create("Torch");
    // Far away on purpose: if the effect used the spawner's place instead of the source's, the
    // position check would fail.
    spawnerObject->GetTransform().SetPosition({-50, 0, 0});
    // Kept inactive until its info is set, because the spawner switches its source off when it
    // wakes and needs to know the source by then.
    spawnerObject->SetActive(false);
    auto* spawner = spawnerObject->AddComponent<EffectSpawner>();
    spawner->SetInfo(InfoFor(source, 2));
    spawnerObject->SetActive(true);
    EXPECT_FALSE(sourceObject->ActiveSelf());
    // Not pre-warmed by default.
    EXPECT_EQ(Pools().PoolOf(*sourceObject), nullptr);

    std::shared_ptr<SpawnedEffect> effect = EffectsUtils::Spawn(*spawner);
    ASSERT_NE(effect, nullptr);
    GameObject* object = ObjectOf(effect);
    // A copy plays, not the source. The source stays switched off, while the copy must be active
    // below the same parent.
    EXPECT_NE(object, sourceObject);
    EXPECT_TRUE(object->ActiveInHierarchy());
    EXPECT_EQ(object->GetTransform().GetParent(), &holder);
    ExpectNear(object->GetTransform().GetPosition(), {1, 10, 0});
    EXPECT_TRUE(effect->Effect()->IsPlaying());
}

TEST_F(EffectsTest, WithoutTheSourceTransformTheEffectMovesUnderTheDefaultRootWithTheSourcesScale) {
    GameObject* sourceObject = MakeEffectTemplate("Ring")->GetGameObject();
    // A source scale of 3 below a spawn point of scale 2 gives the world scale of 6 checked at the
    // end. Using two different factors shows that both take part.
    sourceObject->GetTransform().SetLocalScale({3, 3, 3});
    Transform& point = SpawnPoint({2, 0, 0}, Quaternion::Identity(), {2, 2, 2});
    EffectSpawnInfo info = InfoFor(sourceObject->GetComponent<ParticleSystem>());
    // Turning this off is what sends the effect to the default root instead of leaving it under
    // the spawn point.
    info.UseSourceTransform = false;

    std::shared_ptr<SpawnedEffect> effect = Effects().PlayEffect(info, &point);
    GameObject* object = ObjectOf(effect);
    // Without a level the default root is the pool manager's object.
    EXPECT_EQ(Effects().DefaultTransform(), &Pools().GetTransform());
    EXPECT_EQ(object->GetTransform().GetParent(), &Pools().GetTransform());
    ExpectNear(object->GetTransform().GetPosition(), {2, 0, 0});
    // The source's world scale was set as the local scale while under the scaled spawn point,
    // and the move kept the world scale that gave.
    ExpectNear(object->GetTransform().GetLossyScale(), {6, 6, 6});
}

// Every way of returning early goes through the handle: the later lifetime expiry must not
// return the object again, or it would be handed to two users.
TEST_F(EffectsTest, AnEffectReturnedEarlyIsNotReturnedAgainByItsLifetime) {
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    struct Case {
        const char* name;
        void (*destroy)(const std::shared_ptr<SpawnedEffect>&);
    };
    const Case cases[] = {
        {"DestroyEffectImmediate", [](const std::shared_ptr<SpawnedEffect>& e) { e->DestroyEffectImmediate(false); }},
        {"DestroyWithDelay(0)", [](const std::shared_ptr<SpawnedEffect>& e) { e->DestroyWithDelay(0); }},
        {"EffectsManager::DestroyEffect", [](const std::shared_ptr<SpawnedEffect>& e) { EffectsManager::Instance().DestroyEffect(e); }},
        {"EffectsManager::DestroyPermanently",
         [](const std::shared_ptr<SpawnedEffect>& e) { EffectsManager::Instance().DestroyPermanently(e); }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own template: the checks depend on the pool having exactly the one
        // returned object to hand out.
        ParticleSystem* source = MakeEffectTemplate("Blast" + std::to_string(++index));
        Transform& point = SpawnPoint({});
        // The lifetime of 1 s would still be running when the effect is returned by hand. That
        // leftover expiry is what the test is about.
        std::shared_ptr<SpawnedEffect> first = Effects().PlayEffect(InfoFor(source, 1), &point);
        GameObject* object = ObjectOf(first);
        c.destroy(first);
        EXPECT_TRUE(first->IsDestroyed());
        ExpectInPool(object);

        std::shared_ptr<SpawnedEffect> second = Effects().PlayEffect(InfoFor(source, 10), &point);
        // Confirms that the object really was reused. Without this the later checks would say
        // nothing about two users sharing it.
        ASSERT_EQ(ObjectOf(second), object);
        Frames(10);  // well past the first effect's lifetime
        EXPECT_TRUE(object->ActiveSelf());
        EXPECT_FALSE(Pools().PoolOf(*object)->IsFree(*object));
        // If the old expiry had freed the object, the pool could hand it out here. Getting a
        // different one shows it is still taken.
        std::shared_ptr<SpawnedEffect> third = Effects().PlayEffect(InfoFor(source, 10), &point);
        EXPECT_NE(ObjectOf(third), object);
        // Asking the finished handle again changes nothing either.
        c.destroy(first);
        EXPECT_TRUE(object->ActiveSelf());
    }
}

TEST_F(EffectsTest, AnObjectReturnedBehindTheHandlesBackStaysWithItsNewUser) {
    ParticleSystem* source = MakeEffectTemplate("Glow");
    Transform& point = SpawnPoint({});
    std::shared_ptr<SpawnedEffect> first = Effects().PlayEffect(InfoFor(source, 1), &point);
    GameObject* object = ObjectOf(first);
    // Goes straight to the pool, so the first handle does not learn that its object is gone and
    // its lifetime keeps running.
    Pools().ReturnToPool(object);
    std::shared_ptr<SpawnedEffect> second = Effects().PlayEffect(InfoFor(source, 10), &point);
    ASSERT_EQ(ObjectOf(second), object);

    // Nine frames are 1.125 s, just past the first lifetime. The expiry finds that the object now
    // belongs to someone else, warns, ends the old handle and leaves the object alone.
    Frames(9);
    ExpectLog(engine::LogLevel::Warning, 1, "went back to its pool by other means");
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_TRUE(object->ActiveSelf());
    // The second handle still has full control, so its own return must work as usual.
    second->DestroyEffectImmediate(false);
    ExpectInPool(object);
}

TEST_F(EffectsTest, AnEffectWhoseObjectWasDestroyedReturnsNothing) {
    // Destruction takes effect at the end of a frame. The first pass runs one, so the effect is
    // already null; the second returns it while the destroyed object can still be reached.
    for (const bool waitForFlush : {true, false}) {
        SCOPED_TRACE(waitForFlush);
        ParticleSystem* source = MakeEffectTemplate(waitForFlush ? "SmokeA" : "SmokeB");
        Transform& point = SpawnPoint({});
        std::shared_ptr<SpawnedEffect> effect = Effects().PlayEffect(InfoFor(source, 1), &point);
        GameObject* object = ObjectOf(effect);
        // Fetched now, because the object cannot be used to find its pool once it is destroyed.
        ObjectsPool* pool = Pools().PoolOf(*object);
        // Destroyed with its parent, as when a level goes away.
        Object::Destroy(point.GetGameObject());
        if (waitForFlush) {
            Frame();
            EXPECT_EQ(effect->Effect(), nullptr);
        }
        effect->DestroyEffectImmediate(true);
        EXPECT_TRUE(effect->IsDestroyed());
        // A destroyed object must not be put back, or the pool would later hand out a dead one.
        // Returning it through the handle only marks the handle as destroyed.
        EXPECT_EQ(pool->AvailableObjectsCount(), 0);
        // Ten frames are 1.25 s, past the lifetime of 1 s, so a late expiry would show up in the
        // count.
        Frames(10);
        EXPECT_EQ(pool->AvailableObjectsCount(), 0);
    }
}

TEST_F(EffectsTest, DestroyEffectStopsWhenAskedAndReturnsAfterTheLifetime) {
    ParticleSystem* source = MakeEffectTemplate("Trail", 4, 10);
    Transform& point = SpawnPoint({});
    EffectSpawnInfo info = InfoFor(source, 0.5f);
    // Without automatic return the lifetime starts to count only when DestroyEffect is called.
    info.ShouldAutoDestroy = false;
    for (const bool shouldStop : {true, false}) {
        SCOPED_TRACE(shouldStop);
        std::shared_ptr<SpawnedEffect> effect = Effects().PlayEffect(info, &point);
        GameObject* object = ObjectOf(effect);
        // Eight frames are 1 s, twice the lifetime of 0.5 s, and the effect must still be out.
        Frames(8);
        EXPECT_TRUE(object->ActiveSelf());  // no automatic return
        EXPECT_EQ(effect->Effect()->ParticleCount(), 4);

        effect->DestroyEffect(shouldStop);
        EXPECT_EQ(effect->Effect()->IsPlaying(), !shouldStop);
        EXPECT_EQ(effect->Effect()->ParticleCount(), 4);  // stopping lets the particles fade
        // Three frames are 0.375 s and the fourth reaches 0.5 s, so the return falls on the frame
        // after this check.
        Frames(3);
        EXPECT_TRUE(object->ActiveSelf());
        Frame();
        ExpectInPool(object);
    }
}

TEST_F(EffectsTest, APendingReturnCanBeMovedOrCancelledAndOutlivesTheCallersHandle) {
    ParticleSystem* source = MakeEffectTemplate("Beam");
    Transform& point = SpawnPoint({});

    std::shared_ptr<SpawnedEffect> moved = Effects().PlayEffect(InfoFor(source, 0.5f), &point);
    GameObject* movedObject = ObjectOf(moved);
    // Replaces the pending return at 0.5 s with one at 1.5 s, which is frame 12.
    moved->DestroyWithDelay(1.5f);
    std::shared_ptr<SpawnedEffect> cancelled = Effects().PlayEffect(InfoFor(source, 0.5f), &point);
    GameObject* cancelledObject = ObjectOf(cancelled);
    cancelled->CancelDestroy();
    std::shared_ptr<SpawnedEffect> dropped = Effects().PlayEffect(InfoFor(source, 0.5f), &point);
    // Taken before the handle is dropped, since afterwards there is no other way to reach the
    // object.
    GameObject* droppedObject = ObjectOf(dropped);
    // The caller gives up its reference, but the pending return must still happen, so it cannot
    // depend on the caller keeping the handle.
    dropped.reset();

    // Four frames are 0.5 s: the dropped effect is due, the moved one has a second left and the
    // cancelled one has no return pending.
    Frames(4);
    EXPECT_TRUE(movedObject->ActiveSelf());
    EXPECT_TRUE(cancelledObject->ActiveSelf());
    ExpectInPool(droppedObject);
    // Twelve frames in all make the 1.5 s of the moved effect.
    Frames(8);
    ExpectInPool(movedObject);
    EXPECT_TRUE(cancelledObject->ActiveSelf());
    EXPECT_FALSE(cancelled->IsDestroyed());

    // Comparisons with NaN are false, so such a delay might never count as elapsed. It is reported
    // and the effect goes back at once.
    cancelled->DestroyWithDelay(std::numeric_limits<float>::quiet_NaN());
    ExpectErrors(1, "not a number");
    ExpectInPool(cancelledObject);
}

TEST_F(EffectsTest, SpawnersPreWarmTheirPoolFromContentWhenAsked) {
    WriteContent("Assets/Effects/Hit.prefab",
                 {{"root", {{"name", "Hit"}, {"components", {{{"class", "ParticleSystem"}, {"fields", {{"looping", false}}}}}}}}});
    // Both spawners use the same source prefab, and so the same pool. They differ only in whether
    // they ask for pre-warming.
    const json info = {{"SourceEffect", GuidRef("Assets/Effects/Hit.prefab")}, {"LifeTime", 2}};
    for (const bool shouldInitialize : {true, false}) {
        const std::string name = shouldInitialize ? "Warm" : "Cold";
        WriteContent("Assets/Effects/" + name + ".prefab",
                     {{"root",
                       {{"name", name},
                        {"components",
                         {{{"class", "EffectSpawner"},
                           {"fields",
                            {{"info", info},
                             {"poolInitializeInfo", {{"ShouldInitializeFromPool", shouldInitialize}, {"PoolInitializeCount", 3}}}}}}}}}}});
    }
    InstallContent();

    // The cold spawner comes first, while no pool exists. After the warm one has run, the shared
    // pool would hide whether the cold one had made it.
    auto* cold = engine::Instantiate(*LoadAsset<GameObject>("Assets/Effects/Cold.prefab"))->GetComponent<EffectSpawner>();
    ASSERT_NE(cold, nullptr);
    EXPECT_EQ(PoolNamed("Hit"), nullptr);
    auto* warm = engine::Instantiate(*LoadAsset<GameObject>("Assets/Effects/Warm.prefab"))->GetComponent<EffectSpawner>();
    ASSERT_NE(PoolNamed("Hit"), nullptr);
    EXPECT_EQ(PoolNamed("Hit")->AvailableObjectsCount(), 3);
    // The content does not set a pool object; the spawner has filled it in from its source effect.
    EXPECT_EQ(warm->GetPoolInitializeInfo().PoolObject.Get(), warm->Info().SourceEffect->GetGameObject());
    EXPECT_FLOAT_EQ(warm->Info().LifeTime, 2);
    // Forcing honours "when empty": the pool already holds instances.
    cold->Preload(true);
    EXPECT_EQ(PoolNamed("Hit")->AvailableObjectsCount(), 3);
}

TEST_F(EffectsTest, ScriptableSpawnersPlayUnderTheLevelsSpawnRootOrTheDefaultRoot) {
    // Supplies the container that the test asks for below, so the default root can be looked up
    // first without a level and then with one.
    WriteContent("Assets/Resources/Prefabs/GameContainer.prefab", {{"root", {{"name", "GameContainer"}, {"components", {{{"class", "GameContainer"}}}}}}});
    WriteContent("Assets/Effects/Pop.prefab", {{"root", {{"name", "Pop"}, {"components", {{{"class", "ParticleSystem"}}}}}}});
    WriteContent("Assets/Effects/Pop.asset",
                 {{"class", "ScriptableEffectSpawner"}, {"fields", {{"_spawnInfo", {{"SourceEffect", GuidRef("Assets/Effects/Pop.prefab")}}}}}});
    // Has no spawn info, and therefore no source effect.
    WriteContent("Assets/Effects/Nothing.asset", {{"class", "ScriptableEffectSpawner"}});
    WriteContent("Assets/Levels/Level.prefab",
                 {{"root",
                   {{"name", "Level"},
                    {"components", {{{"class", "TestLevel"}, {"fields", {{"_spawnObjectsRoot", LocalRef("spawn")}}}}}},
                    {"children", {{{"name", "Spawn"}, {"id", "spawn"}}}}}}});
    InstallContent();
    auto* pop = LoadAsset<ScriptableEffectSpawner>("Assets/Effects/Pop.asset");
    auto* nothing = LoadAsset<ScriptableEffectSpawner>("Assets/Effects/Nothing.asset");
    ASSERT_NE(pop, nullptr);
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(nothing->Spawn({}, Quaternion::Identity()), nullptr);  // quietly: nothing to play

    const Vector3 where{3, 1, 0};
    const Quaternion turn = Quaternion::Euler(0, 45, 0);
    // A scene container without a level, then with one.
    ASSERT_NE(GameContainer::Instance(), nullptr);
    std::shared_ptr<SpawnedEffect> outside = pop->Spawn(where, turn);
    ASSERT_NE(outside, nullptr);
    // The container exists but has no level yet, so the pool manager's object serves as the root.
    EXPECT_EQ(outside->Effect()->GetTransform().GetParent(), &Pools().GetTransform());
    ExpectNear(outside->Effect()->GetTransform().GetPosition(), where);
    ExpectSameRotation(outside->Effect()->GetTransform().GetRotation(), turn);

    auto* level = engine::Instantiate(*LoadAsset<GameObject>("Assets/Levels/Level.prefab"))->GetComponent<TestLevel>();
    TestLevelsManager::Instance()->SetCurrentLevel(level);
    Transform* spawnRoot = level->GetTransform().Find("Spawn");
    // Moved far from the origin so that world and local positions differ. The effect must still
    // stand at (3, 1, 0), which shows that the position given to Spawn is a world position.
    spawnRoot->SetPosition({100, 0, 0});
    EXPECT_EQ(Effects().DefaultTransform(), spawnRoot);
    std::shared_ptr<SpawnedEffect> inside = pop->Spawn(where, turn);
    EXPECT_EQ(inside->Effect()->GetTransform().GetParent(), spawnRoot);
    ExpectNear(inside->Effect()->GetTransform().GetPosition(), where);

    // A parent passed by the caller takes priority over the level's spawn root, which is still set
    // at this point.
    Transform& given = SpawnPoint({});
    std::shared_ptr<SpawnedEffect> underGiven = pop->Spawn(where, turn, &given);
    EXPECT_EQ(underGiven->Effect()->GetTransform().GetParent(), &given);
}

TEST_F(EffectsTest, CompleteParticlesPublishesTheLastLiveInstanceButNeverAPoolsHiddenCopy) {
    WriteContent("Assets/Effects/Confetti.prefab",
                 {{"root",
                   {{"name", "Confetti"},
                    {"components",
                     {{{"class", "ParticleSystem"}, {"id", "ps"}, {"fields", {{"playOnAwake", false}}}},
                      {{"class", "CompleteParticles"}, {"fields", {{"particle", LocalRef("ps")}}}}}}}}});
    InstallContent();
    auto* confetti = LoadAsset<GameObject>("Assets/Effects/Confetti.prefab");
    ASSERT_NE(confetti, nullptr);
    EXPECT_EQ(CompleteParticles::Instance(), nullptr);
    // Has no particle system. It serves as the live instance that the pool's hidden copy must not
    // displace.
    auto* bare = GameObject::Create("Bare")->AddComponent<CompleteParticles>();
    EXPECT_EQ(CompleteParticles::Instance(), bare);
    bare->SetActiveParticles(true);  // no particle system set: nothing happens

    // Creates one copy that stays inactive in the pool. It is published only when GetFromPool
    // hands it out.
    Pools().InitializePoolForObject(confetti, 1, true);
    EXPECT_EQ(CompleteParticles::Instance(), bare);
    auto* complete = Pools().GetFromPool(confetti)->GetComponent<CompleteParticles>();
    EXPECT_EQ(CompleteParticles::Instance(), complete);

    // The reference to the template's own system points at the copy's.
    ASSERT_NE(complete->Particle(), nullptr);
    EXPECT_EQ(complete->Particle()->GetGameObject(), complete->GetGameObject());
    EXPECT_FALSE(complete->Particle()->IsPlaying());
    complete->SetActiveParticles(true);
    EXPECT_TRUE(complete->Particle()->IsPlaying());
    complete->SetActiveParticles(false);
    EXPECT_FALSE(complete->Particle()->IsPlaying());

    // Destroying the published instance leaves none: the older "Bare" object is still alive but
    // does not take over again.
    Object::Destroy(complete->GetGameObject());
    Frame();
    EXPECT_EQ(CompleteParticles::Instance(), nullptr);
}

TEST_F(EffectsTest, EffectListsItsSystemsAndReplaysThemFromTheStart) {
    GameObject* root = GameObject::Create("Burst");
    auto* rootSystem = root->AddComponent<ParticleSystem>();
    GameObject* child = GameObject::Create("Child");
    child->GetTransform().SetParent(&root->GetTransform(), false);
    auto* childSystem = child->AddComponent<ParticleSystem>();
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->GetTransform().SetParent(&root->GetTransform(), false);
    auto* hiddenSystem = hidden->AddComponent<ParticleSystem>();
    // Switched off, yet it must still be listed, so the searches below have to include inactive
    // children.
    hidden->SetActive(false);
    auto* effect = root->AddComponent<Effect>();
    // Added after the children, because the container collects its systems at the moment it is
    // created and would miss any that came later.
    auto* container = root->AddComponent<ParticleContainer>();

    // The container fills its empty list when created; Effect's list is an explicit action.
    ASSERT_EQ(container->Particles().size(), 3u);
    // The lists follow the hierarchy: the root's own system, then the children in the order in
    // which they were attached.
    EXPECT_EQ(container->Particles()[2], engine::Ref<ParticleSystem>(hiddenSystem));
    EXPECT_TRUE(effect->ParticleSystems().empty());
    effect->ReloadParticleSystems();
    ASSERT_EQ(effect->ParticleSystems().size(), 3u);
    EXPECT_EQ(effect->ParticleSystems()[0], engine::Ref<ParticleSystem>(rootSystem));
    EXPECT_EQ(effect->ParticleSystems()[1], engine::Ref<ParticleSystem>(childSystem));

    Frames(3);
    // The clock must have moved first, otherwise a time of 0 after Replay() would prove nothing.
    ASSERT_GT(rootSystem->Time(), 0);
    effect->Replay();
    EXPECT_FLOAT_EQ(rootSystem->Time(), 0);
    EXPECT_FLOAT_EQ(childSystem->Time(), 0);
    EXPECT_TRUE(rootSystem->IsPlaying());
    EXPECT_TRUE(childSystem->IsPlaying());
}

TEST_F(EffectsTest, TheHandleFindsTheEffectsParticleContainer) {
    ParticleSystem* withContainer = MakeEffectTemplate("Shine");
    // Added to the template before its first use, so the pooled copies carry it too.
    withContainer->GetGameObject()->AddComponent<ParticleContainer>();
    ParticleSystem* without = MakeEffectTemplate("Dull");
    Transform& point = SpawnPoint({});
    std::shared_ptr<SpawnedEffect> shine = Effects().PlayEffect(InfoFor(withContainer), &point);
    std::shared_ptr<SpawnedEffect> dull = Effects().PlayEffect(InfoFor(without), &point);
    ASSERT_NE(shine->ParticleContainer(), nullptr);
    EXPECT_EQ(shine->ParticleContainer()->GetGameObject(), ObjectOf(shine));
    ASSERT_EQ(shine->ParticleContainer()->Particles().size(), 1u);
    // The container's entry is the copy's own system and not the template's, so acting on it
    // affects the effect that is playing.
    EXPECT_EQ(shine->ParticleContainer()->Particles()[0].Get(), shine->Effect());
    EXPECT_EQ(dull->ParticleContainer(), nullptr);
}

TEST_F(EffectsTest, SpawnInfoDefaultsAreTheDocumentedOnes) {
    // Content that leaves a field out depends on these values: an asset with only a source effect
    // plays for 5 s on scaled time and returns by itself.
    const EffectSpawnInfo info;
    EXPECT_EQ(info.SourceEffect, nullptr);
    EXPECT_TRUE(info.UseSourceTransform);
    EXPECT_TRUE(info.ShouldAutoDestroy);
    EXPECT_FLOAT_EQ(info.LifeTime, 5);
    EXPECT_FALSE(info.IsUnscaled);
}

}  // namespace
