/*
 * Pins down when a particle system emits, plays, counts as alive and ends, and how it treats
 * children, time scale, activation, templates and bad settings. The fixture spends the zero-length
 * first frame and builds inactive one-shot systems through Burst; each test then adjusts a system,
 * calls Play and advances time. Time moves either through whole frames, which also obey the time
 * scale, or through Simulate, which steps one system directly. Playing, emitting and alive are
 * separate states here, and most checks are about the moments at which they part.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::ParticleSystemStopBehavior;

class ParticleSystemTest : public RuntimeFixture {
protected:
    // The engine gives the first frame a delta of 0; after it every Frame(dt) simulates dt.
    ParticleSystemTest() { runtime.RunFrame(); }

    // A one-shot burst: `burst` particles at the start, none after, living `lifetime` seconds.
    ParticleSystem& Burst(const std::string& name, int burst, float lifetime, GameObject* parent = nullptr) {
        // Configured while inactive, so the default play-on-awake does not start it.
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        if (parent != nullptr) object->GetTransform().SetParent(&parent->GetTransform(), false);
        auto* system = object->AddComponent<ParticleSystem>();
        system->SetPlayOnAwake(false);
        system->SetLoop(false);
        // The cycle is shorter than many of the lifetimes used below, so the end of emission and
        // the death of the particles can be told apart.
        system->SetDuration(0.5f);
        system->SetRateOverTime(0);
        system->SetBurstCount(burst);
        system->SetStartLifetime(lifetime);
        object->SetActive(true);
        return *system;
    }
};

// The eighth frame ends 1.0 s after Play with all five particles still there, and the ninth
// removes them. Playing, stopped and alive must all change on that same frame, without any call to
// Stop.
TEST_F(ParticleSystemTest, ABurstLivesItsLifetimeThenTheSystemEndsByItself) {
    // Eighths of a second add up exactly, so the frame on which the particles die is certain.
    ParticleSystem& system = Burst("Sparks", 5, 1.0f);
    EXPECT_TRUE(system.IsStopped());
    system.Play();
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 0);  // emission happens in the frame's simulation

    Frame(0.125);
    EXPECT_EQ(system.ParticleCount(), 5);
    // The cycle (0.5 s) ends long before the particles do; the system plays until they are gone.
    Frames(4, 0.125);
    // Five frames make 0.625 s, past the 0.5 s cycle of a system that does not loop.
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());
    EXPECT_EQ(system.ParticleCount(), 5);

    Frames(3, 0.125);
    EXPECT_EQ(system.ParticleCount(), 5);
    Frame(0.125);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsStopped());
    EXPECT_FALSE(system.IsAlive());
}

// Both behaviours end play and emission at once; they differ only in what happens to the particles
// that already exist.
TEST_F(ParticleSystemTest, StoppingLetsParticlesFadeOrClearsThem) {
    struct Case {
        ParticleSystemStopBehavior behavior;
        // Read before another frame runs, so it shows the effect of Stop itself and not of ageing.
        int countRightAfterStop;
    };
    const Case cases[] = {{ParticleSystemStopBehavior::StopEmitting, 3}, {ParticleSystemStopBehavior::StopEmittingAndClear, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behavior));
        ParticleSystem& system = Burst("Smoke", 3, 0.35f);
        system.SetLoop(true);
        // Looping at this rate would refill any place freed under the cap of 3 right away, so the
        // later count of 0 also proves that emission has ended.
        system.SetRateOverTime(100);
        system.SetMaxParticles(3);
        system.Play();
        Frame(0.1);
        ASSERT_EQ(system.ParticleCount(), 3);

        system.Stop(true, c.behavior);
        EXPECT_FALSE(system.IsPlaying());
        EXPECT_FALSE(system.IsEmitting());
        EXPECT_EQ(system.ParticleCount(), c.countRightAfterStop);
        // A stopped system still counts as alive while it has particles left to fade.
        EXPECT_EQ(system.IsAlive(), c.countRightAfterStop > 0);
        // No new particles, and the old ones still die by their lifetime.
        Frames(4, 0.1);
        EXPECT_EQ(system.ParticleCount(), 0);
        EXPECT_TRUE(system.IsStopped());
    }
}

// The systems form a chain of root, child and grandchild, with an inactive one beside it. Each
// call on the root either stays with the root or travels down the whole chain.
TEST_F(ParticleSystemTest, PlayAndStopReachActiveChildSystemsOnlyWithChildren) {
    ParticleSystem& root = Burst("Root", 1, 1);
    ParticleSystem& child = Burst("Child", 1, 1, root.GetGameObject());
    ParticleSystem& grandChild = Burst("GrandChild", 1, 1, child.GetGameObject());
    ParticleSystem& hidden = Burst("Hidden", 1, 1, root.GetGameObject());
    hidden.GetGameObject()->SetActive(false);

    root.Play(false);
    EXPECT_TRUE(root.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());

    // The root is already playing here; the call must still reach the systems below it.
    root.Play(true);
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_TRUE(grandChild.IsPlaying());
    EXPECT_FALSE(hidden.IsPlaying());  // an inactive system cannot play

    // One frame lets the bursts come out, so the child and grandchild have particles for the alive
    // check after the root stops.
    Frame(0.1);
    root.Stop(false);
    EXPECT_FALSE(root.IsPlaying());
    EXPECT_TRUE(child.IsPlaying());
    // With children, the root counts as alive while any system below still has particles.
    EXPECT_TRUE(root.IsAlive(true));
    // The root was stopped a moment ago, yet stopping it again with children must still stop and
    // clear those below.
    root.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_FALSE(grandChild.IsPlaying());
    EXPECT_FALSE(root.IsAlive(true));
}

// Both systems get the same burst, and only the clock they follow differs.
TEST_F(ParticleSystemTest, UnscaledSystemsKeepRunningWhileTheGameIsPaused) {
    ParticleSystem& scaled = Burst("Scaled", 2, 0.5f);
    ParticleSystem& unscaled = Burst("Unscaled", 2, 0.5f);
    unscaled.SetUseUnscaledTime(true);
    scaled.Play();
    unscaled.Play();
    Frame(0.1);
    ASSERT_EQ(scaled.ParticleCount(), 2);
    ASSERT_EQ(unscaled.ParticleCount(), 2);

    // Six frames of 0.1 s outlast the 0.5 s lifetime in real time, while scaled time stands still.
    // The unscaled particles die and the scaled ones do not age.
    runtime.GetTime().SetTimeScale(0);
    Frames(6, 0.1);
    EXPECT_EQ(scaled.ParticleCount(), 2);
    EXPECT_EQ(unscaled.ParticleCount(), 0);
    EXPECT_FALSE(unscaled.IsPlaying());

    // Another 0.6 s, now at normal scale, finishes the particles that were held by the pause, so
    // the pause only delayed them.
    runtime.GetTime().SetTimeScale(1);
    Frames(6, 0.1);
    EXPECT_EQ(scaled.ParticleCount(), 0);
}

// Each case counts everything emitted over a number of equal steps, driven by Simulate without
// running frames.
TEST_F(ParticleSystemTest, EmissionFollowsRateBurstsPerCycleAndTheCap) {
    struct Case {
        const char* name;
        bool looping;
        float rate;
        int burst;
        int maxParticles;
        int steps;
        int expected;
    };
    // Steps of 0.125 s: four to a 0.5 s cycle, one particle per step at 8 per second.
    const Case cases[] = {
        {"rate over one cycle", false, 8, 0, 1000, 4, 4},
        {"rate stops with the cycle", false, 8, 0, 1000, 8, 4},
        {"rate goes on while looping", true, 8, 0, 1000, 8, 8},
        {"a burst per cycle", true, 0, 3, 1000, 8, 9},  // cycles start at 0, 0.5 and 1.0
        {"the cap", true, 100, 0, 7, 8, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A lifetime of 100 s is far beyond the 1 s at most that is simulated, so no particle dies
        // and the count equals the number emitted.
        ParticleSystem& system = Burst(c.name, c.burst, 100);
        system.SetLoop(c.looping);
        system.SetRateOverTime(c.rate);
        system.SetMaxParticles(c.maxParticles);
        system.Play();
        // At 8 per second a step of 0.125 s yields one particle. Eight steps give 8 when looping,
        // but 4 when the single cycle ends after the fourth step.
        for (int i = 0; i < c.steps; ++i) system.Simulate(0.125f);
        EXPECT_EQ(system.ParticleCount(), c.expected);
        // Destroyed at once, as this loop runs no frame in which a delayed destruction could take
        // place.
        engine::Object::DestroyImmediate(system.GetGameObject());
    }
}

// Deactivation ends play and drops the particles; whether activation starts the system afresh
// depends on play-on-awake alone, not on whether it was playing before.
TEST_F(ParticleSystemTest, DeactivationClearsAndActivationPlaysOnAwake) {
    for (const bool playOnAwake : {true, false}) {
        SCOPED_TRACE(playOnAwake);
        ParticleSystem& system = Burst("Pooled", 4, 10);
        system.SetPlayOnAwake(playOnAwake);
        system.Play();
        Frame(0.1);
        ASSERT_EQ(system.ParticleCount(), 4);

        system.GetGameObject()->SetActive(false);
        // With a lifetime of 10 s none of the four could have died of age, so the 0 comes from the
        // deactivation.
        EXPECT_EQ(system.ParticleCount(), 0);
        EXPECT_FALSE(system.IsPlaying());
        Frame(0.1);
        system.GetGameObject()->SetActive(true);
        EXPECT_EQ(system.IsPlaying(), playOnAwake);
        Frame(0.1);
        // A restarted system emits its burst again from the beginning of the cycle; the other
        // stays empty.
        EXPECT_EQ(system.ParticleCount(), playOnAwake ? 4 : 0);
    }
}

// Play-on-awake is left at its default, so the copy starts during Instantiate and is playing
// before any frame has run.
TEST_F(ParticleSystemTest, ACopyOfATemplatePlaysOnAwakeWithTheTemplatesSettings) {
    GameObject* templateObject = GameObject::CreateTemplate("Dust");
    auto* original = templateObject->AddComponent<ParticleSystem>();
    original->SetLoop(false);
    original->SetRateOverTime(0);
    original->SetBurstCount(6);
    original->SetStartLifetime(0.25f);
    original->SetUseUnscaledTime(true);
    original->SetSortingLayerName("Gui");
    original->SetSortingOrder(3);
    EXPECT_FALSE(original->IsPlaying());  // templates run no hooks

    auto* copy = engine::Instantiate(*templateObject)->GetComponent<ParticleSystem>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_FLOAT_EQ(copy->StartLifetime(), 0.25f);
    EXPECT_TRUE(copy->UseUnscaledTime());
    EXPECT_EQ(copy->SortingLayerName(), "Gui");
    EXPECT_EQ(copy->SortingOrder(), 3);
    Frame(0.1);
    EXPECT_EQ(copy->ParticleCount(), 6);
    // Together with the frame before, 0.4 s have passed, more than the copied lifetime of 0.25 s.
    Frames(3, 0.1);
    EXPECT_EQ(copy->ParticleCount(), 0);
}

// Out-of-range numbers are replaced by the nearest allowed value: the minimum duration, or 0 for
// lifetime, rate, burst and cap.
TEST_F(ParticleSystemTest, BadSettingsAreReportedAndReplaced) {
    ParticleSystem& system = Burst("Bad", 1, 1);
    system.SetDuration(0);
    EXPECT_FLOAT_EQ(system.Duration(), ParticleSystem::MinDuration);
    system.SetDuration(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(system.Duration(), ParticleSystem::MinDuration);
    system.SetStartLifetime(-1);
    EXPECT_FLOAT_EQ(system.StartLifetime(), 0);
    system.SetRateOverTime(-5);
    EXPECT_FLOAT_EQ(system.RateOverTime(), 0);
    system.SetBurstCount(-2);
    EXPECT_EQ(system.BurstCount(), 0);
    system.SetMaxParticles(-1);
    EXPECT_EQ(system.MaxParticles(), 0);
    system.SetStartSpeed(std::numeric_limits<float>::quiet_NaN());
    // The start speed was never set in this test, so NaN leaves it at its default of 5.
    EXPECT_FLOAT_EQ(system.StartSpeed(), 5);
    // One error for each of the seven bad calls above, the two on the duration counted separately.
    ExpectErrors(7, "ParticleSystem Bad");

    // A looping cycle at the shortest duration still wraps under a very long step.
    system.SetLoop(true);
    system.SetMaxParticles(5);
    system.SetBurstCount(1);
    system.SetStartLifetime(1000);
    system.Play();
    // A single step covers a great many cycles with one particle each. The cap ends the count at
    // 5, and the cycle time must come out wrapped into one cycle.
    system.Simulate(1000);
    EXPECT_EQ(system.ParticleCount(), 5);
    EXPECT_LT(system.Time(), ParticleSystem::MinDuration);
}

}  // namespace
