#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "framework/helpers/MonoBehaviourUtils.h"
#include "tests/support/LogCheck.h"

// The top layer's binary has every class the shipped content names, so checks over all of the
// shipped templates live here.
namespace {

// Returns find their pool by the clean name alone, so shipped templates that are pooled must
// not share one. No content template is pooled yet (pools are asked in code, by templates that
// content names), so every shipped template that a pool could take is held to it.
TEST(ShippedTemplates, EachHasACleanNameOfItsOwn) {
    LogCheck logCheck;
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>(), .contentDir = GAME_CONTENT_DIR});
    runtime.GetLog().AddSink(logCheck.Capture());
    engine::AssetDatabase& database = runtime.Service<engine::AssetDatabase>();
    std::map<std::string, std::string> fileByName;
    int templates = 0;
    for (const engine::ContentEntry& entry : database.Index().Entries()) {
        if (entry.kind != engine::ContentKind::Template) continue;
        ++templates;
        const auto* root = dynamic_cast<const engine::GameObject*>(database.LoadGuid(entry.guid));
        ASSERT_NE(root, nullptr) << entry.projectPath;
        const auto [seen, fresh] = fileByName.emplace(MonoBehaviourUtils::OriginalName(*root), entry.projectPath);
        EXPECT_TRUE(fresh) << entry.projectPath << " and " << seen->second << " share the clean name '" << seen->first << "'";
    }
    EXPECT_GT(templates, 0);
    logCheck.FailOnUnclaimedErrors();
}

}  // namespace
