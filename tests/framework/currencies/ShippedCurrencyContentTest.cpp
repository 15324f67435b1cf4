// The shipped main scene gives each currency its own settings asset.
#include "framework/managers/GameManager.h"
#include "tests/framework/currencies/CurrencyFixture.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/ShippedContent.h"

namespace currencytest {
namespace {

// Builds on RuntimeFixture and not CurrencyFixture, so the settings and balances come from the
// shipped content and not from configDefaults.
class ShippedCurrencyContentTest : public RuntimeFixture {};

TEST_F(ShippedCurrencyContentTest, EachCurrencyFindsItsOwnSettingsInTheMainScene) {
    // The content has to be in contentDir before InstallContent, and installed before the scene is
    // loaded from it.
    testsupport::CopyShippedContent(GAME_CONTENT_DIR, contentDir);
    InstallContent();
    ASSERT_NE(runtime.Scenes().LoadScene(1), nullptr);
    ASSERT_NE(GameManager::Instance(), nullptr);
    struct Expected {
        const Quenlow::ResourcesFramework::CurrencyDataConfig* config;
        const char* name;
    };
    for (const Expected& c : {Expected{MainMoneyHandler::Instance().CurrencyData(), "CurrencyData_Main"},
                              Expected{PremiumMoneyHandler::Instance().CurrencyData(), "CurrencyData_Premium"},
                              Expected{KeysCurrencyHandler::Instance().CurrencyData(), "CurrencyData_Keys"}}) {
        // Stops the test here on a missing asset, because the next lines dereference it.
        ASSERT_NE(c.config, nullptr) << c.name;
        EXPECT_EQ(c.config->GetName(), c.name);
        ASSERT_NE(c.config->Sprite(), nullptr) << c.name;
    }
    // The default in the shipped main money settings; the other currency tests start from 50.
    EXPECT_EQ(MainMoneyHandler::Instance().Balance(), 100);
}

}  // namespace
}  // namespace currencytest
