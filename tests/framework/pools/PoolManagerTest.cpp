/*
 * Exercises object pools that are found by a template's cleaned name and hand out copies of it. A
 * typical test builds a template, takes copies through the PoolManager, returns or destroys them,
 * then inspects the ObjectsPool behind them. A free instance waits inactive under its pool with
 * lease 0, while a taken one is active and has a lease of its own. Each pool also keeps a hidden
 * inactive copy, from which new instances are made. The PoolProbe counter shows whether a copy
 * woke up too early, and expected log lines are checked right after the calls that cause them.
 */
#include "framework/pools/PoolManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Instantiate.h"
#include "framework/helpers/MonoBehaviourUtils.h"
#include "framework/pools/PoolUtils.h"
#include "tests/framework/pools/PoolFixture.h"
#include "tests/support/LogCheck.h"

namespace {

using engine::Object;

class PoolManagerTest : public PoolFixture {};

TEST_F(PoolManagerTest, CopiesAreNamedLikeTheTemplateAndTheFirstReturnedComesBackFirst) {
    GameObject* bullet = MakeTemplate("Bullet");
    std::vector<GameObject*> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(Pools().GetFromPool(bullet));
    EXPECT_EQ(std::set<GameObject*>(taken.begin(), taken.end()).size(), 3u);
    for (GameObject* copy : taken) {
        EXPECT_EQ(copy->GetName(), "Bullet");
        EXPECT_TRUE(copy->ActiveInHierarchy());
    }

    // The pool is looked up by the clean name, while its own object has \"Pool\" added to that
    // name and sits under the manager.
    ObjectsPool* pool = PoolNamed("Bullet");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetGameObject()->GetName(), "BulletPool");
    EXPECT_EQ(pool->GetTransform().GetParent(), &Pools().GetTransform());

    // The return order 1, 2, 0 differs from the order of taking, so the checks below can pass only
    // if the free instances form a first-in, first-out queue.
    Pools().ReturnToPool(taken[1]);
    Pools().ReturnToPool(taken[2]);
    Pools().ReturnToPool(taken[0]);
    EXPECT_EQ(pool->AvailableObjectsCount(), 3);
    EXPECT_EQ(Pools().GetFromPool(bullet), taken[1]);
    EXPECT_EQ(Pools().GetFromPool(bullet), taken[2]);
    EXPECT_EQ(Pools().GetFromPool(bullet), taken[0]);
    // Empty again: a fourth copy is made.
    GameObject* fourth = Pools().GetFromPool(bullet);
    EXPECT_EQ(std::set<GameObject*>({taken[0], taken[1], taken[2], fourth}).size(), 4u);
}

TEST_F(PoolManagerTest, TheKeyIsTheNameWithoutCloneMarksAndSurroundingSpace) {
    struct Case {
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {"Coin", "Coin"},
        {"Coin(Clone)", "Coin"},
        {"Coin(Clone)(Clone)", "Coin"},
        {"  Coin (Clone) ", "Coin"},
        {"Big Coin(Clone)", "Big Coin"},
        {"\xC2\xA0" "Coin", "Coin"},  // a no-break space is white space too
    };
    GameObject* coin = MakeTemplate("Coin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These objects are created directly and never taken from a pool, so the name is all that
        // can lead them to one. The first row makes the \"Coin\" pool and the later matching rows
        // join it.
        GameObject* instance = GameObject::Create(c.name);
        Pools().ReturnToPool(instance);
        ObjectsPool* pool = PoolNamed(c.key);
        ASSERT_NE(pool, nullptr);
        EXPECT_TRUE(pool->IsFree(*instance));
    }
    // Every one of them went to the template's pool.
    EXPECT_EQ(PoolNamed("Coin")->AvailableObjectsCount(), 5);
    // Of the six rows five clean to \"Coin\" and one to \"Big Coin\": space inside a name is part
    // of the key, only space around it is dropped.
    EXPECT_EQ(PoolNamed("Big Coin")->AvailableObjectsCount(), 1);
    // This object was made by Instantiate and not by the pool, yet PoolOf still finds the pool it
    // belongs to.
    GameObject* copyOfCopy = engine::Instantiate(*Pools().GetFromPool(coin));
    EXPECT_EQ(PoolManager::Instance()->PoolOf(*copyOfCopy), PoolNamed("Coin"));
}

// The key stays the clean name, so a second template of that name is served from the first
// one's pool; that is one error line naming both, not a silent mix-up.
TEST_F(PoolManagerTest, ADifferentTemplateWithTheSameCleanNameIsReportedOnce) {
    GameObject* small = MakeTemplate("Bullet");
    // The scale of 3 tells the templates apart: a copy with scale 1 must stem from the small one,
    // even when the big one was asked for.
    GameObject* big = MakeTemplate("Bullet(Clone)", {3, 3, 3});
    GameObject* first = Pools().GetFromPool(small);
    ASSERT_NE(first, nullptr);
    GameObject* second = Pools().GetFromPool(big);
    ASSERT_NE(second, nullptr);
    const std::string names = "PoolManager: template 'Bullet(Clone)' #" + std::to_string(big->GetInstanceId().index) + " and template 'Bullet' #" +
                              std::to_string(small->GetInstanceId().index) + " are different templates with the clean name 'Bullet'";
    ExpectErrors(1, names);
    ExpectNear(second->GetTransform().GetLossyScale(), {1, 1, 1});
    // The same pair clashes again here, once by a take and once by a pre-warm, and neither is
    // meant to add another report.
    Pools().GetFromPool(big);
    Pools().InitializePoolForObject(big, 2, false);

    // Instances and the pool's own copy are no templates of their own.
    Pools().ReturnToPool(first);
    // Passing an instance, or below the hidden copy, where a template is expected still reaches
    // the pool by name and must not replace the template on record.
    EXPECT_NE(Pools().GetFromPool(second), nullptr);
    EXPECT_NE(Pools().GetFromPool(PoolNamed("Bullet")->TargetObject()), nullptr);
    EXPECT_EQ(PoolNamed("Bullet")->Template(), small);

    // Once the first template is gone, the next one to ask is the pool's template.
    Object::DestroyImmediate(small);
    // With the small template destroyed, the big one takes its place without a clash. The next
    // template, whose name trims to the same key, is then reported against the big one.
    EXPECT_NE(Pools().GetFromPool(big), nullptr);
    EXPECT_EQ(PoolNamed("Bullet")->Template(), big);
    GameObject* third = MakeTemplate(" Bullet ");
    Pools().GetFromPool(third);
    ExpectErrors(1, "template ' Bullet ' #");
}

TEST_F(PoolManagerTest, PreWarmingWhenEmptyHappensOnce) {
    struct Case {
        bool whenEmpty;
        int expected;
    };
    // With whenEmpty set, the second call finds 10 free instances and adds none, so 10 remain.
    // Without it each call adds its 10, which makes 20.
    for (const Case c : {Case{true, 10}, Case{false, 20}}) {
        SCOPED_TRACE(c.whenEmpty);
        // Different names give each case a pool of its own, otherwise the second case would start
        // with the 10 instances of the first.
        GameObject* shell = MakeTemplate(c.whenEmpty ? "ShellA" : "ShellB");
        Pools().InitializePoolForObject(shell, 10, c.whenEmpty);
        Pools().InitializePoolForObject(shell, 10, c.whenEmpty);
        ObjectsPool* pool = Pools().PoolOf(*shell);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->AvailableObjectsCount(), c.expected);
        // Pre-warmed instances wait inactive under the pool and have not woken up.
        for (engine::Transform* child : pool->GetTransform().Children()) EXPECT_FALSE(child->GetGameObject()->ActiveSelf());
    }
    // Thirty instances and two hidden copies exist by now, and waking is put off until an instance
    // is taken.
    EXPECT_EQ(Awakes(), 0);
}

TEST_F(PoolManagerTest, TakingPlacesTheInstanceAndParentsItKeepingItsWorldPose) {
    GameObject* shard = MakeTemplate("Shard", Vector3{2, 2, 2});
    engine::Transform& parent = GameObject::Create("Holder")->GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetLocalScale({4, 4, 4});
    const Quaternion turn = Quaternion::Euler(0, 90, 0);

    GameObject* plain = Pools().GetFromPool(shard);
    EXPECT_EQ(plain->GetTransform().GetParent(), nullptr);
    ExpectNear(plain->GetTransform().GetPosition(), Vector3::Zero());
    ExpectSameRotation(plain->GetTransform().GetRotation(), Quaternion::Identity());

    GameObject* placed = Pools().GetFromPool(shard, Vector3{1, 2, 3});
    ExpectNear(placed->GetTransform().GetPosition(), {1, 2, 3});

    // Only the parent is given, so the instance keeps its world position at the origin. Seen from
    // a parent at x = 10 with scale 4 that is (0 - 10) / 4 = -2.5 in local units.
    GameObject* underParent = Pools().GetFromPool(shard, &parent);
    EXPECT_EQ(underParent->GetTransform().GetParent(), &parent);
    ExpectNear(underParent->GetTransform().GetPosition(), Vector3::Zero());
    ExpectNear(underParent->GetTransform().GetLocalPosition(), {-2.5f, 0, 0});

    // To keep the world scale of 2 under a parent scaled by 4, the instance has to end up with a
    // local scale of 0.5.
    GameObject* full = Pools().GetFromPool(shard, Vector3{0, 5, 0}, turn, &parent);
    EXPECT_EQ(full->GetTransform().GetParent(), &parent);
    ExpectNear(full->GetTransform().GetPosition(), {0, 5, 0});
    ExpectSameRotation(full->GetTransform().GetRotation(), turn);
    // The world scale of the template's copy is kept under the scaled parent.
    ExpectNear(full->GetTransform().GetLossyScale(), {2, 2, 2});
    // One for each of the four takes; making the hidden copy woke nothing.
    EXPECT_EQ(Awakes(), 4);
}

TEST_F(PoolManagerTest, ReturningParksTheInstanceAndResetsItsScale) {
    GameObject* crate = MakeTemplate("Crate", Vector3{3, 3, 3});
    engine::Transform& parent = GameObject::Create("Shelf")->GetTransform();
    GameObject* instance = Pools().GetFromPool(crate, Vector3{7, 0, 0}, Quaternion::Identity(), &parent);
    // Stands for a user who changed the instance while holding it; the return has to undo this, or
    // the next taker would get the wrong size.
    instance->GetTransform().SetLocalScale({9, 9, 9});

    Pools().ReturnToPool(instance);
    ObjectsPool* pool = PoolNamed("Crate");
    EXPECT_FALSE(instance->ActiveSelf());
    EXPECT_EQ(instance->GetTransform().GetParent(), &pool->GetTransform());
    ExpectNear(instance->GetTransform().GetLocalScale(), {3, 3, 3});
    // Only the scale is put back. The world position stays where the user left it, and a later
    // take sets a new one.
    ExpectNear(instance->GetTransform().GetPosition(), {7, 0, 0});
    EXPECT_TRUE(pool->IsFree(*instance));
    EXPECT_EQ(pool->LeaseOf(*instance), 0u);
}

TEST_F(PoolManagerTest, AnInstanceReturnedTwiceIsHandedOutOnlyOnce) {
    GameObject* label = MakeTemplate("Label");
    GameObject* first = Pools().GetFromPool(label);
    Pools().ReturnToPool(first);
    // The second return has to be refused. If it were queued again, the two takes below would both
    // get the same object and two users would share it.
    Pools().ReturnToPool(first);
    ExpectErrors(1, "already in the pool");

    EXPECT_EQ(PoolNamed("Label")->AvailableObjectsCount(), 1);
    GameObject* a = Pools().GetFromPool(label);
    GameObject* b = Pools().GetFromPool(label);
    EXPECT_EQ(a, first);
    EXPECT_NE(b, first);
}

TEST_F(PoolManagerTest, EachTakeHasItsOwnLease) {
    GameObject* spark = MakeTemplate("Spark");
    GameObject* instance = Pools().GetFromPool(spark);
    ObjectsPool* pool = PoolNamed("Spark");
    // A lease is non-zero while the instance is out and 0 while it is free. Since every take gives
    // a new value, a remembered lease shows whether the same object has been handed out again
    // since.
    const std::uint64_t firstLease = pool->LeaseOf(*instance);
    EXPECT_NE(firstLease, 0u);
    Pools().ReturnToPool(instance);
    EXPECT_EQ(pool->LeaseOf(*instance), 0u);
    // The test must stop if another object comes back, because differing leases would then say
    // nothing about reuse.
    ASSERT_EQ(Pools().GetFromPool(spark), instance);
    EXPECT_NE(pool->LeaseOf(*instance), 0u);
    EXPECT_NE(pool->LeaseOf(*instance), firstLease);
}

TEST_F(PoolManagerTest, APoolHandsOutUnderARootDirectly) {
    GameObject* coin = MakeTemplate("Token");
    Pools().InitializePoolForObject(coin, 1, true);
    ObjectsPool* pool = PoolNamed("Token");
    engine::Transform& root = GameObject::Create("Row")->GetTransform();
    // Going to the pool directly gives the same result as a take through the manager: active,
    // placed under the given root, leased and out of the queue.
    GameObject* instance = pool->GetAvailableObject(&root);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->ActiveInHierarchy());
    EXPECT_EQ(instance->GetTransform().GetParent(), &root);
    EXPECT_EQ(pool->AvailableObjectsCount(), 0);
    EXPECT_NE(pool->LeaseOf(*instance), 0u);
    // Made directly into the queue or handed over as taken.
    GameObject* queued = pool->CreateObject(&pool->GetTransform(), true);
    // With false the new instance skips the queue and counts as taken, but it is still inactive,
    // so the caller has to activate it.
    GameObject* kept = pool->CreateObject(&root, false);
    EXPECT_TRUE(pool->IsFree(*queued));
    EXPECT_FALSE(pool->IsFree(*kept));
    EXPECT_FALSE(kept->ActiveSelf());
    EXPECT_EQ(pool->AvailableObject(), queued);
}

TEST_F(PoolManagerTest, TheHiddenCopyIsMadeWithoutWakingUp) {
    // An active scene object as the template: a plain copy of it would wake at once.
    GameObject* sceneTemplate = GameObject::Create("Decal");
    sceneTemplate->AddComponent<PoolProbe>();
    // The scene object woke when its probe was added, so the count starts at 1 and any later rise
    // comes from a copy.
    ASSERT_EQ(Awakes(), 1);

    Pools().InitializePoolForObject(sceneTemplate, 2, true);
    ObjectsPool* pool = PoolNamed("Decal");
    ASSERT_NE(pool->TargetObject(), nullptr);
    EXPECT_FALSE(pool->TargetObject()->ActiveSelf());
    EXPECT_EQ(pool->TargetObject()->GetTransform().GetParent(), &pool->GetTransform());
    EXPECT_EQ(Awakes(), 1);
    // The hidden copy and two free instances, nothing else left behind.
    EXPECT_EQ(pool->GetTransform().ChildCount(), 3);

    // The one new wake-up belongs to the instance being handed out. The hidden copy must never be
    // given away itself, since later instances are made from it.
    GameObject* taken = Pools().GetFromPool(sceneTemplate);
    EXPECT_NE(taken, pool->TargetObject());
    EXPECT_EQ(Awakes(), 2);
}

// The ways an object can die behind the pool's back; none of them may make the pool hand it out.
TEST_F(PoolManagerTest, DestroyedInstancesAreNeverHandedOut) {
    struct Case {
        const char* name;
        bool destroyNow;     // DestroyImmediate, else Destroy (deferred to the frame's flush)
        bool runFrame;       // let the flush happen before taking again
        bool destroyPool;    // destroy the pool object instead of the instance
    };
    const Case cases[] = {
        {"destroyed at once", true, false, false},
        {"queued for destruction, same frame", false, false, false},
        {"destroyed at the flush", false, true, false},
        {"its pool queued for destruction", false, false, true},
        {"its pool destroyed", false, true, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The running number gives every case its own template and pool, so the damage done in one
        // case can't reach the next.
        GameObject* rocket = MakeTemplate("Rocket" + std::to_string(++index));
        GameObject* first = Pools().GetFromPool(rocket);
        Pools().ReturnToPool(first);
        // Taken while the object is still alive. A raw pointer would not do for the comparison
        // below, since a new object may be given the address of a destroyed one.
        const engine::Ref<GameObject> handle(first);
        ObjectsPool* pool = Pools().PoolOf(*rocket);
        // The free instance is a child of the pool object, so destroying the pool takes the
        // instance with it. Both must count as gone even while the destruction is only queued.
        Object* victim = c.destroyPool ? static_cast<Object*>(pool->GetGameObject()) : first;
        if (c.destroyNow) {
            Object::DestroyImmediate(victim);
        } else {
            Object::Destroy(victim);
        }
        if (c.runFrame) Frame();

        GameObject* next = Pools().GetFromPool(rocket);
        ASSERT_NE(next, nullptr);
        EXPECT_NE(engine::Ref<GameObject>(next), handle);
        EXPECT_TRUE(ObjectsPool::IsUsable(*next));
        // In the rows without a frame of their own this carries out the pending destruction. An
        // instance that was queued itself, or still hung under the dying pool, would be lost here.
        Frame();
        // Still alive after the flush, and in a live pool.
        EXPECT_TRUE(engine::Ref<GameObject>(next));
        EXPECT_NE(Pools().PoolOf(*rocket), nullptr);
        Pools().ReturnToPool(next);
        // Exactly 1: the instance just returned is counted and the destroyed one is not.
        EXPECT_EQ(Pools().PoolOf(*rocket)->AvailableObjectsCount(), 1);
    }
}

TEST_F(PoolManagerTest, AnInstanceDestroyedByItsTakerIsLostAndTheHiddenCopyIsRemade) {
    GameObject* mine = MakeTemplate("Mine");
    GameObject* taken = Pools().GetFromPool(mine);
    // Deferred destruction leaves the object in memory until the next frame, so the return that
    // follows gets a valid pointer to something the pool still must not keep.
    Object::Destroy(taken);
    // A return after the destroy call is refused: the object is on its way out.
    Pools().ReturnToPool(taken);
    ExpectLog(engine::LogLevel::Warning, 1, "is being destroyed");
    Frame();
    ObjectsPool* pool = PoolNamed("Mine");
    EXPECT_EQ(pool->AvailableObjectsCount(), 0);

    // The queue is empty and the hidden copy is now gone as well, so the next take has to make a
    // new hidden copy from the template, which is still alive.
    Object::DestroyImmediate(pool->TargetObject());
    ASSERT_EQ(pool->TargetObject(), nullptr);
    GameObject* again = Pools().GetFromPool(mine);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetName(), "Mine");
    EXPECT_NE(pool->TargetObject(), nullptr);
}

TEST_F(PoolManagerTest, ReturningAnObjectWithoutAPoolMakesOneFromIt) {
    GameObject* stray = GameObject::Create("Stray(Clone)");
    stray->GetTransform().SetLocalScale({5, 5, 5});
    // No \"Stray\" pool exists yet, so the returned object serves as the model for the hidden copy
    // and then becomes the first free instance itself.
    Pools().ReturnToPool(stray);
    ObjectsPool* pool = PoolNamed("Stray");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->AvailableObjectsCount(), 1);
    // Its scale now comes from the copy made of it.
    ExpectNear(stray->GetTransform().GetLocalScale(), {5, 5, 5});
    EXPECT_EQ(Pools().GetFromPool(stray), stray);
    // The stray is already out, so this one is made from the hidden copy. It carries the clean
    // name without the clone mark and the scale of 5.
    GameObject* made = Pools().GetFromPool(stray);
    EXPECT_EQ(made->GetName(), "Stray");
    ExpectNear(made->GetTransform().GetLossyScale(), {5, 5, 5});
}

TEST_F(PoolManagerTest, BadCallsAreReportedAndChangeNothing) {
    EXPECT_EQ(Pools().GetFromPool(nullptr), nullptr);
    ExpectErrors(1, "without a template");
    Pools().ReturnToPool(nullptr);
    ExpectErrors(1, "missing object");
    Pools().InitializePoolForObject(nullptr, 3, true);
    ExpectErrors(1, "without a template");

    GameObject* asset = MakeTemplate("Asset");
    Pools().ReturnToPool(asset);
    ExpectErrors(1, "is a template");
    // A template is turned away before a pool is made for it, so the refused call leaves no empty
    // pool behind.
    EXPECT_EQ(PoolNamed("Asset"), nullptr);

    // Unlike the refused return above, a negative count does leave a pool for the template, only
    // without any instances in it.
    Pools().InitializePoolForObject(asset, -1, false);
    ExpectErrors(1, "can't pre-warm -1");
    EXPECT_EQ(PoolNamed("Asset")->AvailableObjectsCount(), 0);
    // The pool's own hidden copy is not an instance either.
    PoolNamed("Asset")->ReturnObject(PoolNamed("Asset")->TargetObject());
    ExpectErrors(1, "is a template");
    EXPECT_EQ(PoolNamed("Asset")->AvailableObjectsCount(), 0);
}

TEST_F(PoolManagerTest, PoolUtilsPreWarmsOnlyWhenAskedOrForced) {
    struct Case {
        bool shouldInitialize;
        bool isForce;
        int expected;
    };
    // Either flag alone is enough to pre-warm; only the row with both unset leaves the pool at 0.
    const Case cases[] = {{false, false, 0}, {false, true, 4}, {true, false, 4}, {true, true, 4}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        GameObject* dust = MakeTemplate("Dust" + std::to_string(++index));
        PoolInitializeInfo info = PoolInitializeInfo::Default;
        info.ShouldInitializeFromPool = c.shouldInitialize;
        info.PoolInitializeCount = 4;
        info.PoolObject = dust;
        PoolUtils::Initialize(info, c.isForce);
        ObjectsPool* pool = Pools().PoolOf(*dust);
        // When nothing is pre-warmed there may be no pool at all, which counts as 0 here.
        EXPECT_EQ(pool != nullptr ? pool->AvailableObjectsCount() : 0, c.expected);
    }
    PoolInitializeInfo empty = PoolInitializeInfo::Default;
    PoolUtils::Initialize(empty, false);
    PoolUtils::Initialize(empty, true);
    // One error for two calls: the defaults don't ask for pre-warming, so the unforced call has
    // nothing to do and the missing object matters only when forced.
    ExpectErrors(1, "names no object");

    GameObject* taken = PoolUtils::GetFromPool(MakeTemplate("Pebble"));
    PoolUtils::ReturnToPool(taken);
    EXPECT_TRUE(PoolNamed("Pebble")->IsFree(*taken));
}

TEST_F(PoolManagerTest, ThePoolDefaultsAreTheDocumentedOnes) {
    const PoolInitializeInfo& defaults = PoolInitializeInfo::Default;
    EXPECT_FALSE(defaults.ShouldInitializeFromPool);
    EXPECT_EQ(defaults.PoolInitializeCount, 10);
    EXPECT_TRUE(defaults.InitializeWhenEmpty);
    // The defaults name no object, so a caller who copies them has to set one before a pre-warm
    // can work.
    EXPECT_EQ(defaults.PoolObject, nullptr);
    EXPECT_EQ(Pools().GetGameObject()->GetName(), "PoolManager");
    EXPECT_EQ(Pools().GetGameObject()->GetScene(), runtime.Scenes().DontDestroyOnLoadScene());
}

}  // namespace
