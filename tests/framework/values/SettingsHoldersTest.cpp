/*
 * Tests the settings holders: physics setup, quality by device memory, values per platform,
 * default texts and links. Several of them work both ways: applying a physics setup writes the
 * engine's settings and also fills the setup's own unset fields, and choosing a quality entry
 * remembers its index in the storage. Engine settings therefore carry over from one step of a test
 * to the next, and the order of the calls matters. Links end in a replaced opener that records
 * them.
 */
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/text/TextFormat.h"
#include "framework/values/DeviceSpecificSettingsStorage.h"
#include "framework/values/MultiPlatformInfo.h"
#include "framework/values/PhysicsUtils.h"
#include "framework/values/QualityUtility.h"
#include "framework/values/TextsSettings.h"
#include "framework/values/UrlConfig.h"
#include "tests/framework/values/ValuesTestSupport.h"

namespace {

using SettingsHoldersTest = ValuesTest;

TEST_F(SettingsHoldersTest, NewPhysicsSetupKeepsTheEngineAndLearnsItsValues) {
    engine::PhysicsSettings& physics = engine::CurrentPhysicsSettings();
    // The 9 and the 0.0125 differ from the presets' 6 or 2 and 0.02 or 0.05, so values taken from
    // a preset would fail below.
    physics.solverIterations = 9;
    physics.solverVelocityIterations = 3;
    _runtime.GetTime().SetFixedDeltaTime(0.0125f);
    PhysicsSetupInfo info;
    // Apply takes the setup by reference and writes to it: a newly made setup learns the engine's
    // values instead of overwriting them.
    PhysicsUtils::Apply(info);
    EXPECT_EQ(info.FixedTimeStep, 0.0125f);
    EXPECT_EQ(info.DefaultSolverIterations, 9);
    EXPECT_EQ(info.DefaultSolverVelocityIterations, 3);
    EXPECT_EQ(_runtime.GetTime().GetFixedDeltaTime(), 0.0125f);
    EXPECT_EQ(physics.solverIterations, 9);
    EXPECT_EQ(physics.solverVelocityIterations, 3);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SettingsHoldersTest, PhysicsPresetsApply) {
    PhysicsSetupInfo optimized = PhysicsSetupInfo::Optimized();
    PhysicsUtils::Apply(optimized);
    EXPECT_EQ(_runtime.GetTime().GetFixedDeltaTime(), 0.05f);
    EXPECT_EQ(engine::CurrentPhysicsSettings().solverIterations, 2);
    EXPECT_EQ(engine::CurrentPhysicsSettings().solverVelocityIterations, 1);
    const PhysicsSetupInfo& preset = PhysicsSetupInfo::Default();
    EXPECT_EQ(preset.FixedTimeStep, 0.02f);
    EXPECT_EQ(preset.DefaultSolverIterations, 6);
    // Only one field kept: the others come from the preset.
    PhysicsSetupInfo partial(-1, 4, 2);
    // The -1 marks the step as unset. It is filled from the engine, which still runs at 0.05 from
    // the optimized preset applied above, while the 4 goes the other way, into the engine.
    PhysicsUtils::Apply(partial);
    EXPECT_EQ(partial.FixedTimeStep, 0.05f);
    EXPECT_EQ(engine::CurrentPhysicsSettings().solverIterations, 4);
}

TEST_F(SettingsHoldersTest, ZeroFixedStepIsRefused) {
    _runtime.GetTime().SetFixedDeltaTime(0.02f);
    // Zero does not count as unset. It is refused with an error, and the setup then receives the
    // engine's running step of 0.02.
    PhysicsSetupInfo info(0, 6, 1);
    PhysicsUtils::Apply(info);
    EXPECT_EQ(info.FixedTimeStep, 0.02f);
    EXPECT_EQ(_runtime.GetTime().GetFixedDeltaTime(), 0.02f);
    EXPECT_EQ(Errors(), 1);
}

TEST_F(SettingsHoldersTest, DeviceQualityChoosesByMemory) {
    DeviceSpecificSettingsStorage storage;
    // The last number works as an upper memory limit that is itself excluded: 2999 would still be
    // "Low", but 3000 is already "Mid". Memory above all limits, such as 64000, gets the last
    // entry.
    storage.QualityInfos = {{"Low", true, {}, 3000}, {"Mid", false, {}, 6000}, {"High", false, {}, 12000}};
    // -1 means that nothing has been chosen yet.
    EXPECT_EQ(storage.QualityIndex(), -1);
    const struct {
        float memory;
        const char* name;
        int index;
    } cases[] = {{1024, "Low", 0}, {3000, "Mid", 1}, {5999, "Mid", 1}, {11999, "High", 2}, {64000, "High", 2}};
    // ChooseFor decides anew on each call and moves the index with it, whereas
    // CurrentDeviceSpecific keeps an earlier choice.
    for (const auto& c : cases) {
        EXPECT_EQ(storage.ChooseFor(c.memory).QualityName, c.name) << c.memory;
        EXPECT_EQ(storage.QualityIndex(), c.index) << c.memory;
    }
    // Once chosen, the entry stays for the run.
    EXPECT_EQ(storage.CurrentDeviceSpecific().QualityName, "High");

    DeviceSpecificSettingsStorage fresh;
    fresh.QualityInfos = storage.QualityInfos;
    // This choice uses the memory of the machine running the test, so only a valid index can be
    // required, not a certain entry.
    const DeviceSpecificInfo& chosen = fresh.CurrentDeviceSpecific();
    EXPECT_GE(fresh.QualityIndex(), 0);
    // Comparing addresses shows that both calls return a reference to the same stored entry, not a
    // copy.
    EXPECT_EQ(&chosen, &fresh.CurrentDeviceSpecific());
    EXPECT_GT(engine::SystemMemoryMB(), 0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SettingsHoldersTest, EmptyQualityListGivesADefaultEntry) {
    DeviceSpecificSettingsStorage storage;
    EXPECT_EQ(storage.CurrentDeviceSpecific().QualityName, "");
    EXPECT_FALSE(storage.CurrentDeviceSpecific().ShouldConsiderWeak);
    EXPECT_EQ(Errors(), 2);  // chosen again each time, since there is no index to keep
}

TEST_F(SettingsHoldersTest, ApplyQualitySetsTheLevel) {
    DeviceSpecificSettingsStorage storage;
    // Limits of 1 and 2 MB lie below the memory of a real machine, so the last entry is chosen and
    // its index, 1, becomes the quality level.
    storage.QualityInfos = {{"Low", true, {}, 1}, {"High", false, {}, 2}};
    QualityUtility::ApplyQuality(storage);
    EXPECT_EQ(engine::CurrentQualitySettings().level, 1);
    EXPECT_TRUE(engine::CurrentQualitySettings().renderPipeline.IsEmpty());
    // This overload is given the entry and the level directly, so memory plays no part and the
    // level can go back to 0.
    QualityUtility::ApplyQuality(storage.QualityInfos[0], 0);
    EXPECT_EQ(engine::CurrentQualitySettings().level, 0);
}

TEST_F(SettingsHoldersTest, MultiPlatformValueIsTheAndroidOne) {
    const MultiPlatformStringInfo link("https://android", "https://ios");
    // Value() gives the first constructor argument; the second is reached through IosValue().
    EXPECT_EQ(link.Value(), "https://android");
    EXPECT_EQ(link.IosValue(), "https://ios");
    EXPECT_TRUE(MultiPlatformBoolInfo::AllInclude.Value());
    EXPECT_TRUE(MultiPlatformBoolInfo::AllInclude.IosValue());
    EXPECT_EQ(MultiPlatformIntInfo(3, 4).Value(), 3);
    EXPECT_EQ(MultiPlatformFloatInfo(0.5f, 1).AndroidValue(), 0.5f);
}

TEST_F(SettingsHoldersTest, TextDefaults) {
    const TextsSettings texts;
    EXPECT_EQ(texts.PlayerDefaultName, "Player");
    EXPECT_EQ(texts.DayFormat, "Day {0}");
    EXPECT_EQ(texts.GetMoneyForAd, "Get money\n{0}");
    EXPECT_EQ(texts.CurrencyAdditionalReward, "+{0}");
    EXPECT_EQ(texts.UnlockRandomFormat, "Unlock random for {0}");
    // Run through Format instead of compared as text, so the placeholder is tested too: 7 takes
    // the place of {0}.
    EXPECT_EQ(engine::Format(texts.LevelFormat, 7), "Level 7");
    EXPECT_EQ(engine::Format(texts.BonusLevelFormat, 2), "Bonus level 2");
    EXPECT_EQ(texts.BonusLevel, "Bonus level");
    EXPECT_EQ(Errors(), 0);
}

// Installs an opener that records links and reports success, so that a test launches nothing. The
// opener holds a pointer to the fixture and writes to _opened, so it must not be called after the
// fixture is gone. The base SetUp runs first to attach the log that Errors() reads.
class UrlConfigTest : public ValuesTest {
protected:
    void SetUp() override {
        ValuesTest::SetUp();
        engine::SetUrlOpener([this](const std::string& url) {
            _opened.push_back(url);
            return true;
        });
    }
    std::vector<std::string> _opened;
};

TEST_F(UrlConfigTest, OpensTheAndroidLink) {
    UrlConfig config;
    config.SetLink(MultiPlatformStringInfo("market://details?id=game", "itms-apps://apps.apple.com/app/id1"));
    config.OpenLink();
    EXPECT_EQ(_opened, (std::vector<std::string>{"market://details?id=game"}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(UrlConfigTest, EmptyLinkDoesNothing) {
    UrlConfig config;
    // An unset link is a normal case here: nothing is opened and nothing is logged, unlike the
    // refused links in the next test.
    config.OpenLink();
    EXPECT_TRUE(_opened.empty());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(UrlConfigTest, OnlyWebAndStoreLinksReachTheOpener) {
    // Covers schemes that are not accepted, text with no scheme, an https link containing a space
    // or a line break, and http with nothing after it.
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "--help", "https://x.org/a b",
                             "https://x.org/\n; rm -rf ~", "http://", "sms:123", "ftp://host/file"};
    for (const char* url : refused) {
        // Emptied for each link, so that the single error and the last entry both belong to this
        // link.
        _log->Clear();
        EXPECT_FALSE(engine::OpenUrl(url)) << url;
        EXPECT_EQ(Errors(), 1) << url;
        // No control character of the link reaches the log line.
        EXPECT_EQ(_log->Entries().back().text.find('\n'), std::string::npos) << url;
    }
    EXPECT_TRUE(_opened.empty());
    // The scheme is matched without regard to case, as the upper-case link shows, and query
    // characters such as ? and & are accepted.
    for (const char* url : {"https://example.org/privacy?a=1&b=2", "HTTP://EXAMPLE.ORG", "market://details?id=x",
                            "itms-apps://itunes.apple.com/app/id123"})
        EXPECT_TRUE(engine::OpenUrl(url)) << url;
    // Four accepted links give four records, so a refused link that got through would raise the
    // count.
    EXPECT_EQ(_opened.size(), 4u);
}

TEST_F(UrlConfigTest, OpenerBelongsToTheRuntime) {
    EXPECT_TRUE(engine::OpenUrl("https://example.org"));
    // SetUp installs the recorder for each test and _opened starts empty, so one call leaves
    // exactly one record whatever ran before.
    EXPECT_EQ(_opened.size(), 1u);
}

}  // namespace
