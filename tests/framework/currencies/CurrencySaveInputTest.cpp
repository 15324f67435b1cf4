// An edited or damaged currency file is untrusted input: every bad balance below gives one
// error line and a safe balance, the bad entry is kept aside, and the other balances survive.
#include <filesystem>
#include <fstream>

#include "tests/framework/currencies/CurrencyFixture.h"

namespace currencytest {
namespace {

class CurrencySaveInputTest : public CurrencyFixture {};

// One forged entry: a label for the trace, the stored type tag and text, the balance expected
// after loading, and a part of the error line.
struct BadBalance {
    const char* what;
    int typeTag;
    const char* text;
    float expected;
    const char* error;
};

TEST_F(CurrencySaveInputTest, ABadSavedBalanceIsOneErrorLineASafeBalanceAndIsKeptAside) {
    // Two outcomes: a readable negative number gives 0, and every other bad entry gives the
    // default of 50. 1e35 fits in a float but exceeds the largest balance, while 1e39 does not fit
    // in a float at all, so they fail with different messages.
    const std::vector<BadBalance> cases = {
        {"negative", FloatTag, "-30", 0, "is negative (-30)"},
        {"huge", FloatTag, "1e35", 50, "is beyond the largest balance (1E+35)"},
        {"the float limit", FloatTag, "3.4028234e38", 50, "is beyond the largest balance"},
        {"beyond the float limit", FloatTag, "1e39", 50, "is not a readable number"},
        {"non-numeric", FloatTag, "lots", 50, "is not a readable number"},
        {"not a finite number", FloatTag, "NaN", 50, "is not a readable number"},
        {"a text", StringTag, "120", 50, "holds no usable balance"},
        {"a record", JsonTag, "{\"balance\": 5}", 50, "holds no usable balance"},
        {"a 64-bit integer", Int64Tag, "5", 50, "holds no usable balance"},
        {"an old integer beyond 32 bits", IntTag, "99999999999", 50, "holds no usable balance"},
        {"a negative old integer", IntTag, "-5", 0, "is negative (-5)"},
        {"an unknown type tag", 99, "5", 50, "is not a readable number"},
    };
    for (const BadBalance& c : cases) {
        SCOPED_TRACE(c.what);
        ForgeBalance("CURRENCY_MAIN", c.typeTag, c.text);
        // A good neighbour in the same file, which must still load as 9 after the bad entry has
        // been handled.
        ForgeBalance("keys_currency", FloatTag, "9");
        Restart();
        EXPECT_EQ(Main().Balance(), c.expected);
        ExpectErrors(1, c.error);
        // The copy keeps the original tag and text under the key with ".unreadable" added.
        EXPECT_EQ(StoredText("CURRENCY_MAIN.unreadable"), std::to_string(c.typeTag) + ":" + c.text);
        EXPECT_EQ(Keys().Balance(), 9);
        // The currency goes on normally; the next change replaces the bad entry.
        Main().AddResource(1);
        // For the negative case this is "4:1", for the others "4:51".
        EXPECT_EQ(StoredText("CURRENCY_MAIN"), "4:" + engine::ToInvariantString(c.expected + 1));
        Restart();
        EXPECT_EQ(Main().Balance(), c.expected + 1);
    }
}

TEST_F(CurrencySaveInputTest, ADamagedFileIsMovedAsideAndTheDefaultsApply) {
    Main().AddResource(10);
    Restart();
    const std::filesystem::path file = SaveFolder() / std::string(BalanceFile::FileName);
    // SQLite keeps recent commits in this side file. Left next to the overwritten file, it could
    // bring old pages back into play. All this happens before Main() is called, since that reads
    // the file.
    std::filesystem::remove(SaveFolder() / (std::string(BalanceFile::FileName) + "-wal"));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "this is no database, only a player's edit";
    // 50 and not the 60 saved earlier, as that balance went with the file. Two currencies read it,
    // but the damage is logged once.
    EXPECT_EQ(Main().Balance(), 50);
    EXPECT_EQ(Keys().Balance(), 3);
    ExpectErrors(1, "is damaged");
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() / (std::string(BalanceFile::FileName) + ".damaged-1")));
    Main().AddResource(1);
    Restart();
    EXPECT_EQ(Main().Balance(), 51);
}

}  // namespace
}  // namespace currencytest
