// Helper process for the currency durability test: makes a long random series of currency
// changes and reward grants, and reports each one on stdout before ("intent <i> <currency>
// <change>") and after it returned ("done <i> <main> <keys>"), so the test can kill it at any
// moment and know which balances were acknowledged. The first line is "start <main> <keys>".
// Usage: currency_writer_child <data dir> <seed>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/text/NumberText.h"
#include "tests/framework/currencies/WriterGame.h"

namespace {

using Quenlow::ResourcesFramework::Demo::MainCurrencyRewardSO;
using Quenlow::ResourcesFramework::Demo::MainMoneyHandler;

void Line(const std::string& text) {
    std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string Balances() {
    return engine::ToInvariantString(MainMoneyHandler::Instance().Balance()) + " " +
           engine::ToInvariantString(KeysCurrencyHandler::Instance().Balance());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data dir> <seed>\n", argv[0]);
        return 2;
    }
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>(), .dataDir = argv[1]});
    currencytest::MakeWriterGame();
    auto* reward = engine::CurrentObjects().Create<MainCurrencyRewardSO>();
    testsupport::ConfigureFields(*reward, {{"amountToAdd", 10}});
    MainMoneyHandler& money = MainMoneyHandler::Instance();
    KeysCurrencyHandler& keys = KeysCurrencyHandler::Instance();
    Line("start " + Balances());

    std::mt19937 random(static_cast<unsigned>(std::stoul(argv[2])));
    const auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Bounded in case the test dies without killing it (a closed pipe also ends it).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < 10'000'000 && std::chrono::steady_clock::now() < deadline; ++i) {
        // Balances stay far below 2^24, where floats still hold every whole number.
        const int op = money.Balance() > 100'000 ? 1 : draw(0, 7);
        const float amount = static_cast<float>(draw(1, 40));
        const float multipliers[] = {0.5f, 1.0f, 1.5f, 2.0f};
        reward->SetRewardMultiplier(multipliers[draw(0, 3)]);
        reward->SetAmount(amount);
        const float granted = reward->AmountToAdd();
        const std::string index = std::to_string(i);
        const auto intent = [&](const char* currency, float change) {
            Line("intent " + index + " " + currency + " " + engine::ToInvariantString(change));
        };
        switch (op) {
            case 0: intent("main", amount); money.AddResource(amount); break;
            case 1: {
                const float removed = std::min(amount, std::max(money.Balance(), 0.0f));
                intent("main", -removed);
                money.RemoveResource(removed);
                break;
            }
            case 2: intent("main", money.IsEnoughCurrency(amount * 2) ? -amount * 2 : 0); money.TrySpend(amount * 2); break;
            case 3: intent("main", granted); reward->Collect(); break;
            case 4: {
                const bool covered = money.IsEnoughCurrency(granted);
                intent("main", covered ? -granted : 0);
                if (covered) reward->UnCollect();
                break;
            }
            case 5: intent("main", granted); money.CollectWithoutUpdateBalance(reward); break;
            case 6: intent("keys", amount / 8 + 1); keys.AddResource(amount / 8 + 1); break;
            default: {
                const float price = static_cast<float>(draw(1, 4));
                intent("keys", keys.IsEnoughCurrency(price) ? -price : 0);
                keys.TrySpendValue([](bool) {}, price);
            }
        }
        Line("done " + index + " " + Balances());
    }
    return 0;
}
