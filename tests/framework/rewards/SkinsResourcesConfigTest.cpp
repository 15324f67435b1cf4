// The skin list check of a family's settings and unlocking every skin, with stand-in skins
// (the real skin rewards live in the economy layer).
#include "engine/core/Runtime.h"
#include "framework/rewards/ISkinEntry.h"
#include "framework/rewards/SkinsResourcesConfig.h"
#include "tests/framework/rewards/RewardsFixture.h"

namespace rewardstest {
namespace {

using Quenlow::ResourcesFramework::RewardSO;
using Quenlow::ResourcesFramework::SkinsResourcesConfig;

// A skin as the check sees it: an id, a percent-progress target, and a count of grants.
class FakeSkin : public RewardSO, public Quenlow::ResourcesFramework::ISkinEntry {
    ENGINE_CLASS(FakeSkin, RewardSO)

public:
    bool CanCollect() const override { return true; }
    float RewardWeight() const override { return 0; }
    std::string RewardType() const override { return "character_skin"; }
    std::string Text() const override { return id; }
    // The object name is recorded, not the id, so expectations on collected list names such as "A"
    // and "B".
    void Collect() override { collected.push_back(GetName()); }
    void UnCollect() override {}
    int PercentProgressTarget() const override { return percentTarget; }

    std::string id;
    int percentTarget = 0;
    // Shared by every FakeSkin, so one list shows the order of grants across skins.
    inline static std::vector<std::string> collected;
};

class SkinsResourcesConfigTest : public RewardsFixture {
protected:
    // The static list outlives a single test, so it is emptied here; otherwise grants from an
    // earlier test in the same process would show up in the next.
    void SetUp() override {
        RewardsFixture::SetUp();
        FakeSkin::collected.clear();
    }
    // Leaving percentTarget at 0 makes a skin without progress setup, which the check reports when
    // the skin stands in the first priority list.
    static FakeSkin* Skin(const std::string& name, const std::string& id, int percentTarget = 0) {
        auto* skin = engine::CurrentObjects().Create<FakeSkin>();
        skin->SetName(name);
        skin->id = id;
        skin->percentTarget = percentTarget;
        return skin;
    }
    // Null entries are added like others and keep their place, so the indexes in the check's
    // messages match the positions in the braces of the call.
    static SkinsResourcesConfig* Config(std::vector<RewardSO*> available, std::vector<RewardSO*> firstPriority = {},
                                        std::vector<RewardSO*> progress = {}) {
        auto* config = engine::CurrentObjects().Create<SkinsResourcesConfig>();
        config->SetName("SkinsConfig_test");
        for (RewardSO* skin : available) config->AvailableSkins.emplace_back(skin);
        for (RewardSO* skin : firstPriority) config->FirstPriorityProgressSkins.emplace_back(skin);
        for (RewardSO* skin : progress) config->AvailableProgressSkins.emplace_back(skin);
        return config;
    }
};

TEST_F(SkinsResourcesConfigTest, ListsThatAreAllRightGiveAnEmptyTextAndTheLineAllRight) {
    FakeSkin* a = Skin("SkinA", "a", 100);
    FakeSkin* b = Skin("SkinB", "b", 50);
    // Skin a is in both the available and the first priority list, yet the text stays empty: an id
    // repeated across lists is no duplicate.
    SkinsResourcesConfig* config = Config({a, b}, {a}, {b});
    EXPECT_EQ(config->ValidateSkinsListWithResult(), "");
    config->ValidateSkinsList();
    ExpectLog(engine::LogLevel::Info, 1, "All Right");
}

TEST_F(SkinsResourcesConfigTest, EachFaultIsOneLineInListOrder) {
    FakeSkin* first = Skin("First", "same");
    FakeSkin* second = Skin("Second", "same");
    FakeSkin* third = Skin("Third", "same");
    FakeSkin* noPercent = Skin("NoPercent", "n");
    // Only the available list is checked for foreign rewards, empty entries and duplicate ids
    // here: Coins in the first priority list and the null among the progress skins give no line.
    // First has no percent target either, but that matters only for progress skins. Percent passes
    // with its 30.
    SkinsResourcesConfig* config = Config({first, Reward(5, "Money"), second, nullptr, third}, {noPercent, Reward(1, "Coins")},
                                          {Skin("Percent", "p", 30), nullptr});
    // A duplicate is reported against the first holder of the id, so Third is paired with First
    // and not with Second. Indexes count from zero, which puts Money at 1 and the null at 3.
    const std::string expected =
        "Money in index 1 in not SkinRewardSO\n"
        "Duplicate id: same in 'First' and 'Second'\n"
        "(empty) in index 3 in not SkinRewardSO\n"
        "Duplicate id: same in 'First' and 'Third'\n"
        "No setup progress info in progress skin NoPercent\n";
    EXPECT_EQ(config->ValidateSkinsListWithResult(), expected);
    config->ValidateSkinsList();
    // The five lines arrive as one error holding the whole text, not as five errors.
    ExpectErrors(1, expected);
}

TEST_F(SkinsResourcesConfigTest, UnlockAllCollectsEveryAvailableSkinInOrderOnlyWhilePlaying) {
    // The null between the two skins must be skipped without ending the loop, or B would not be
    // collected.
    SkinsResourcesConfig* config = Config({Skin("A", "a"), nullptr, Skin("B", "b")});
    // Outside play mode the call grants nothing; the same config then works once the flag is set,
    // so nothing is remembered from the refused call.
    runtime->App().isPlaying = false;
    config->UnlockAll();
    EXPECT_TRUE(FakeSkin::collected.empty());
    runtime->App().isPlaying = true;
    config->UnlockAll();
    EXPECT_EQ(FakeSkin::collected, (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace rewardstest
