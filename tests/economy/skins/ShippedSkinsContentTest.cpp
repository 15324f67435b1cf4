// The shipped skin families: their settings load without a fault, pass the skin list check,
// and give each family its own skins, with the default skin owned and worn at a first start.
#include <gtest/gtest.h>

#include <memory>

#include "economy/bindings/CharacterSkinReward.h"
#include "economy/bindings/WeaponSkinReward.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "tests/support/LogCheck.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestGameManager.h"

namespace skinstest {
namespace {

using Quenlow::ResourcesFramework::SkinsResourcesConfig;

// One row of the table the checks below run over: a handler, the config it resolved, and the id
// prefix and reported skin type its skins must carry.
struct Family {
    ISkinHandler* handler;
    std::string prefix;
    std::string skinType;
    SkinsResourcesConfig* config;
};

TEST(ShippedSkinsContentTest, EachFamilyHasItsOwnSoundSettings) {
    LogCheck log;
    // The shipped content holds assets of the layers above, whose classes this binary lacks.
    TempDir content("shipped-skins");
    // Loading runs on a copy in a temporary folder, which is declared before the runtime and so is
    // removed after the runtime has closed.
    testsupport::CopyShippedContent(GAME_CONTENT_DIR, content.Path());
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>(), .contentDir = content.Path()});
    // Attached before the first asset is loaded, so errors logged while loading reach the final
    // check too.
    runtime.GetLog().AddSink(log.Capture());
    auto& assets = runtime.Service<engine::AssetDatabase>();
    std::vector<engine::Asset*> configs;
    for (const char* path : {"Assets/Settings/Skins/SkinsConfig_char.asset", "Assets/Settings/Skins/SkinsConfig_weapon.asset"}) {
        // The cast gives null both for an asset that did not load and for one of another class;
        // the assert then stops the test before a null config is registered.
        auto* config = dynamic_cast<SkinsResourcesConfig*>(assets.LoadProjectPath(path));
        ASSERT_NE(config, nullptr) << path;
        configs.push_back(config);
    }
    // Registered before the table below first asks the handlers for their configs.
    testsupport::MakeGameManager(configs);
    const std::vector<Family> families = {
        {&CharacterSkinHandler::Instance(), "char", "character_skin", CharacterSkinHandler::Instance().Config()},
        {&WeaponSkinHandler::Instance(), "weapon", "weapon", WeaponSkinHandler::Instance().Config()},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.prefix);
        ASSERT_NE(family.config, nullptr);
        EXPECT_EQ(family.config->ValidateSkinsListWithResult(), "");
        EXPECT_GE(family.config->AvailableSkins.size(), 4u);
        for (const auto& entry : family.config->AvailableSkins) {
            const auto* skin = dynamic_cast<const ISkinReward*>(entry.Get());
            ASSERT_NE(skin, nullptr);
            // The underscore is part of the check: "char_ninja" passes for "char", while
            // "character_x" would not.
            EXPECT_TRUE(skin->Id().starts_with(family.prefix + "_")) << skin->Id();
            EXPECT_EQ(skin->SkinType(), family.skinType) << skin->Id();
            EXPECT_FALSE(skin->SkinGetInfos().empty()) << skin->Id();
            if (family.prefix == "char") EXPECT_NE(dynamic_cast<const CharacterSkinReward*>(skin), nullptr) << skin->Id();
            else EXPECT_NE(dynamic_cast<const WeaponSkinReward*>(skin), nullptr) << skin->Id();
        }
        // SkinForId searches the available skins, so this also requires the first default skin to
        // be listed there, not just under DefaultSkins.
        const ISkinReward* worn = family.handler->SkinForId(family.config->DefaultSkins.front()->Id());
        ASSERT_NE(worn, nullptr);
        EXPECT_EQ(worn->CurrentSkinState(), SkinState::Used);
        EXPECT_TRUE(worn->IsDefault());
        EXPECT_NE(family.handler->GetProgressSkin(), nullptr);
    }
    // No error was announced with an expectation, so a single error line from loading or from the
    // handlers fails the test.
    log.FailOnUnclaimedErrors();
}

}  // namespace
}  // namespace skinstest
