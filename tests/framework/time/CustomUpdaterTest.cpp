/*
 * Runs an updater through whole frames and checks which registered objects tick, with what delta
 * and in what order. Probes collect the deltas they receive, and the tests compare those lists
 * after a known number of frames. Register and Unregister only queue a change that takes effect at
 * the end of a frame, so a test runs one frame after a change before it counts. The scaled and the
 * real-time registrations follow the same rules and differ in the delta they deliver.
 */
#include "framework/time/CustomUpdater.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/managers/MainGameMonoBehavour.h"
#include "framework/time/DelayManager.h"
#include "tests/framework/time/FrameFixture.h"

namespace {

// Records every tick it gets; `onTick` lets a test act from inside a pass.
class TickProbe : public ICustomUpdate {
public:
    // The delta is stored before the hook runs, so a tick whose hook throws is still counted.
    void CustomUpdate(float deltaTime) override {
        deltas.push_back(deltaTime);
        if (onTick) onTick();
    }
    std::vector<float> deltas;
    std::function<void()> onTick;
};

class CustomUpdaterTest : public FrameFixture {
protected:
    CustomUpdater& Updater() { return CustomUpdater::Instance(); }
};

TEST_F(CustomUpdaterTest, ScaledObjectsTickInTheHubsUpdatePhaseFromTheFrameAfterRegistering) {
    TickProbe probe;
    std::vector<std::string> order;
    probe.onTick = [&] { order.push_back("probe"); };
    // Registering comes before the hub subscription below, because the expected order relies on
    // the updater having subscribed to the hub first.
    Updater().Register(&probe);
    MainGameMonoBehavour::Instance()->UpdateEvent.Add([&] { order.push_back("hub-update"); });
    DelayManager::Instance()->ExecuteInOneFrame([&] { order.push_back("routine"); });

    SetTimeScale(0.5f);
    Frame();  // the registration applies at the end of this frame
    EXPECT_TRUE(probe.deltas.empty());
    Frames(2);
    // 0.125 s of real time at scale 0.5 is 0.0625 s. Both values are exact in binary, so plain
    // equality works.
    EXPECT_EQ(probe.deltas, (std::vector<float>{0.0625f, 0.0625f}));
    // The updater subscribed when it was created, so it ticks ahead of later hub subscribers;
    // the one-frame wait shows where the routine phase falls.
    EXPECT_EQ(order, (std::vector<std::string>{"hub-update", "routine", "probe", "hub-update", "probe", "hub-update"}));
}

TEST_F(CustomUpdaterTest, UnscaledObjectsTickWithRealTimeWhateverTheScale) {
    TickProbe probe;
    Updater().RegisterUnscaled(&probe);
    // Scale 0 makes the scaled delta 0, so a non-zero delta can only come from real time. The two
    // different frame lengths show that each tick carries its own frame's delta.
    SetTimeScale(0);
    Frame();
    EXPECT_TRUE(probe.deltas.empty());
    Frame(0.25);
    Frame(0.5);
    EXPECT_EQ(probe.deltas, (std::vector<float>{0.25f, 0.5f}));
}

TEST_F(CustomUpdaterTest, ChangesOfOneFrameApplyAtItsEndInCallOrder) {
    struct Case {
        const char* name;
        bool registeredBefore;
        std::vector<bool> calls;  // true: Register, false: Unregister
        bool ticked;
    };
    // The queued calls are replayed in order. From no entry, {true, false, true} goes 1, 0, 1 and
    // the probe ticks. If removals were applied first, {true, false} would leave one entry behind
    // and tick as well.
    const Case cases[] = {
        {"register then unregister", false, {true, false}, false},
        {"unregister then register", true, {false, true}, true},
        {"unregister twice", true, {false, false}, false},
        {"register, unregister, register", false, {true, false, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool unscaled : {false, true}) {
            TickProbe probe;
            auto call = [&](bool add) {
                if (unscaled)
                    add ? Updater().RegisterUnscaled(&probe) : Updater().UnregisterUnscaled(&probe);
                else
                    add ? Updater().Register(&probe) : Updater().Unregister(&probe);
            };
            if (c.registeredBefore) {
                call(true);
                Frame();
            }
            for (bool add : c.calls) call(add);
            Frame();
            // A probe registered earlier still ticks in the frame that applies the changes, so
            // that tick is dropped before counting.
            probe.deltas.clear();
            Frames(2);
            EXPECT_EQ(probe.deltas.size(), c.ticked ? 2u : 0u) << (unscaled ? "unscaled" : "scaled");
            // One removal more than there can be entries, so nothing points to the probe when it
            // leaves scope. The surplus call must not log an error.
            call(false);
            call(false);
            Frame();
        }
    }
}

TEST_F(CustomUpdaterTest, ChangesMadeDuringAPassWaitForTheEndOfTheFrame) {
    TickProbe first;
    TickProbe second;
    Updater().Register(&first);
    Frame();
    // The object removes itself and adds another while the updater is going through its entries,
    // so neither change may touch the running pass.
    first.onTick = [&] {
        Updater().Unregister(&first);
        Updater().Register(&second);
    };
    Frame();
    EXPECT_EQ(first.deltas.size(), 1u);
    EXPECT_TRUE(second.deltas.empty());
    first.onTick = nullptr;
    Frames(2);
    EXPECT_EQ(first.deltas.size(), 1u);
    EXPECT_EQ(second.deltas.size(), 2u);
    Updater().Unregister(&second);
    Frame();
}

TEST_F(CustomUpdaterTest, DuplicateRegistrationTicksTwiceAndEachUnregisterRemovesOneEntry) {
    TickProbe probe;
    Updater().Register(&probe);
    Updater().Register(&probe);
    Frame();
#ifndef NDEBUG
    ExpectLog(engine::LogLevel::Warning, 1, "registered");
#endif
    Frame();
    EXPECT_EQ(probe.deltas.size(), 2u);
    Updater().Unregister(&probe);
    Frame();
    // The removal applied only at the end of the previous frame, so both entries ticked in it once
    // more.
    probe.deltas.clear();
    Frame();
    EXPECT_EQ(probe.deltas.size(), 1u);
    Updater().Unregister(&probe);
    Updater().Unregister(&probe);
    Frame();
    probe.deltas.clear();
    Frames(2);
    EXPECT_TRUE(probe.deltas.empty());
}

TEST_F(CustomUpdaterTest, DestroyedObjectsAreNeverTickedAgain) {
    std::vector<std::string> ticks;
    // The name is copied into the hook, and ticks go to a list outside the probe, so the record
    // stays readable after the probe is destroyed.
    auto make = [&](std::string name) {
        auto probe = std::make_unique<TickProbe>();
        probe->onTick = [&ticks, name] { ticks.push_back(name); };
        return probe;
    };
    auto registered = make("registered");
    auto pending = make("pending");
    auto killer = make("killer");
    auto victim = make("victim");
    auto unscaled = make("unscaled");
    Updater().Register(registered.get());
    // The killer must be registered ahead of the victim, or the victim would tick once before it
    // is destroyed.
    Updater().Register(killer.get());
    Updater().Register(victim.get());
    Updater().RegisterUnscaled(unscaled.get());
    Frame();

    // Destroyed while registered, while its registration is pending, and in the middle of a
    // pass by an object ticked ahead of it.
    registered.reset();
    Updater().Register(pending.get());
    pending.reset();
    unscaled.reset();
    killer->onTick = [&] {
        ticks.push_back("killer");
        victim.reset();
    };
    ticks.clear();
    // A pending registration would apply at the end of the first frame and tick from the second,
    // so one frame would not be enough.
    Frames(3);
    EXPECT_EQ(ticks, (std::vector<std::string>{"killer", "killer", "killer"}));
    Updater().Unregister(killer.get());
    Frame();
}

TEST_F(CustomUpdaterTest, NullObjectsAreRefused) {
    Updater().Register(nullptr);
    Updater().UnregisterUnscaled(nullptr);
    ExpectLog(engine::LogLevel::Error, 2, "null");
    Frame();
}

TEST_F(CustomUpdaterTest, FailingObjectDoesNotStopTheOthersOrTheRealTimeTick) {
    TickProbe failing;
    TickProbe healthy;
    failing.onTick = [] { throw std::runtime_error("tick failed"); };
    // The failing probe goes first, so its exception is thrown while the healthy one is still
    // waiting for its tick.
    Updater().RegisterUnscaled(&failing);
    Updater().RegisterUnscaled(&healthy);
    Frame();
    Frames(2);
    EXPECT_EQ(healthy.deltas.size(), 2u);
    EXPECT_EQ(failing.deltas.size(), 2u);
    ExpectLog(engine::LogLevel::Exception, 2, "tick failed");
    // The removal applies at the end of the next frame, so the probe ticks once more and must not
    // throw an exception that no ExpectLog claims.
    failing.onTick = nullptr;
    Updater().UnregisterUnscaled(&failing);
    Frame();
}

}  // namespace
