// Copies of object templates (target: at most 30 us for a 20-object template whose objects
// carry three small components each, references inside and outside the tree included), and
// world poses read through a hierarchy (a ragdoll's limbs read every frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

class BenchHealth final : public engine::Behaviour {
    ENGINE_CLASS(BenchHealth, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<BenchHealth>& fields) {
        fields.Add("maxHealth", &BenchHealth::maxHealth).Add("armor", &BenchHealth::armor).Add("invulnerable", &BenchHealth::invulnerable);
    }
    float maxHealth = 100;
    int armor = 0;
    bool invulnerable = false;
};

class BenchTag final : public engine::Component {
    ENGINE_CLASS(BenchTag, engine::Component)

public:
    static void DeclareFields(engine::FieldList<BenchTag>& fields) {
        fields.Add("label", &BenchTag::label).Add("group", &BenchTag::group).Add("anchor", &BenchTag::anchor);
    }
    std::string label;
    int group = 0;
    engine::Ref<engine::Transform> anchor;  // the root's transform: inside the tree
};

class BenchLink final : public engine::Behaviour {
    ENGINE_CLASS(BenchLink, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<BenchLink>& fields) {
        fields.Add("peer", &BenchLink::peer).Add("outside", &BenchLink::outside).Add("offset", &BenchLink::offset);
    }
    engine::Ref<BenchHealth> peer;       // the parent's health: inside the tree
    engine::Ref<engine::GameObject> outside;  // an object outside the tree
    engine::Vector3 offset;
};

// A root with four limbs and the rest of the objects spread over the limbs.
engine::GameObject* MakeTemplate(int objects, engine::GameObject* outside) {
    std::vector<engine::GameObject*> made;
    for (int i = 0; i < objects; ++i) {
        engine::GameObject* object = engine::GameObject::CreateTemplate("Part" + std::to_string(i));
        if (i > 0) {
            engine::GameObject* parent = i <= 4 ? made[0] : made[1 + (i - 5) % 4];
            object->GetTransform().SetParent(&parent->GetTransform(), false);
        }
        object->GetTransform().SetLocalPosition({0.1f * static_cast<float>(i), 1, 0});
        auto* health = object->AddComponent<BenchHealth>();
        health->armor = i;
        auto* tag = object->AddComponent<BenchTag>();
        tag->label = "part";
        tag->group = i % 3;
        tag->anchor = made.empty() ? &object->GetTransform() : &made[0]->GetTransform();
        auto* link = object->AddComponent<BenchLink>();
        link->outside = outside;
        link->offset = {1, 2, 3};
        if (i > 0) link->peer = object->GetTransform().GetParent()->GetGameObject()->GetComponent<BenchHealth>();
        made.push_back(object);
    }
    return made[0];
}

void BM_InstantiateTemplate(benchmark::State& state) {
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>()});
    engine::GameObject* outside = engine::GameObject::Create("Outside");
    engine::GameObject* original = MakeTemplate(static_cast<int>(state.range(0)), outside);
    std::vector<engine::GameObject*> copies;
    copies.reserve(64);
    for (auto _ : state) {
        copies.push_back(engine::Instantiate(*original));
        if (copies.size() == 64) {
            state.PauseTiming();
            for (engine::GameObject* copy : copies) engine::Object::DestroyImmediate(copy);
            copies.clear();
            // The world compacts its lists at the frame; without frames they only grow.
            runtime.RunFrame();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateTemplate)->ArgName("objects")->Arg(20)->Arg(80)->Arg(320)->Unit(benchmark::kMicrosecond);

// A chain `range(0)` deep: the root moves, then every level's world position is read, as a
// physics sync or a renderer reads a moving ragdoll each frame.
void BM_WorldPosesOfAMovingChain(benchmark::State& state) {
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>()});
    std::vector<engine::Transform*> chain;
    for (int i = 0; i < state.range(0); ++i) {
        engine::Transform& transform = engine::GameObject::Create("Bone")->GetTransform();
        if (!chain.empty()) transform.SetParent(chain.back(), false);
        transform.SetLocalPosition({0, 0.5f, 0});
        transform.SetLocalEulerAngles({0, 0, 10});
        chain.push_back(&transform);
    }
    float x = 0;
    for (auto _ : state) {
        chain.front()->SetLocalPosition({x += 0.01f, 0, 0});
        for (engine::Transform* transform : chain) benchmark::DoNotOptimize(transform->GetPosition());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldPosesOfAMovingChain)->ArgName("depth")->Arg(11)->Arg(64);

}  // namespace
