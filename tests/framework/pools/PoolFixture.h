#pragma once
// Pool and effect tests: a frame driver (FrameFixture: manual clock, captured log) and
// templates built in code. A template carries a PoolProbe that counts the hooks its copies
// receive, so a test sees whether a hidden copy ever woke up; effect templates carry a
// one-shot particle burst.
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "framework/pools/PoolManager.h"
#include "tests/framework/time/FrameFixture.h"

class PoolProbe : public engine::Behaviour {
    ENGINE_CLASS(PoolProbe, engine::Behaviour)

public:
    void Awake() override { ++Counts().awakes; }
    void OnEnable() override { ++Counts().enables; }

    struct HookCounts {
        int awakes = 0;
        int enables = 0;
    };
    static HookCounts& Counts() { return engine::Runtime::Current().Service<HookCounts>(); }
};

class PoolFixture : public FrameFixture {
protected:
    using GameObject = engine::GameObject;
    using Vector3 = engine::Vector3;
    using Quaternion = engine::Quaternion;

    PoolManager& Pools() { return *PoolManager::Instance(); }

    GameObject* MakeTemplate(const std::string& name, Vector3 scale = Vector3::One()) {
        GameObject* templateObject = GameObject::CreateTemplate(name);
        templateObject->GetTransform().SetLocalScale(scale);
        templateObject->AddComponent<PoolProbe>();
        return templateObject;
    }

    // A template whose particle system bursts `burst` particles living `lifetime` seconds.
    engine::ParticleSystem* MakeEffectTemplate(const std::string& name, int burst = 3, float lifetime = 0.5f) {
        GameObject* templateObject = MakeTemplate(name);
        auto* system = templateObject->AddComponent<engine::ParticleSystem>();
        ConfigureBurst(*system, burst, lifetime);
        return system;
    }
    static void ConfigureBurst(engine::ParticleSystem& system, int burst, float lifetime) {
        system.SetLoop(false);
        system.SetDuration(0.25f);
        system.SetRateOverTime(0);
        system.SetBurstCount(burst);
        system.SetStartLifetime(lifetime);
    }

    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
    // Same rotation (q and -q included).
    static void ExpectSameRotation(Quaternion actual, Quaternion expected) {
        const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f);
    }

    ObjectsPool* PoolNamed(const std::string& key) { return Pools().FindPool(key); }
    static int Awakes() { return PoolProbe::Counts().awakes; }
};
