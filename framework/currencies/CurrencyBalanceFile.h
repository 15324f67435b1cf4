#pragma once
// The balances' save file, "СurrenciesData.es3" (its first letter is the Cyrillic capital Es,
// U+0421, written here as its two UTF-8 bytes so no editor or compiler setting can turn it into
// the Latin letter and point the game at another file). One float entry per currency.
// Saved balances are player-editable input. An entry read back as a 32-bit integer (files of
// earlier versions) is taken as that number and flagged for rewriting as a float. Anything
// else that cannot be used is one error line, is kept aside (SavedEntries), and the balance
// starts from the currency's default: an unreadable or wrong-typed entry, or one beyond
// MaxBalance in size. A negative saved balance starts from 0.
// A usable balance is finite and at most MaxBalance in size; changes that would leave that
// range are refused. Main thread only.
#include <string>
#include <string_view>

namespace Quenlow::ResourcesFramework::CurrencyBalanceFile {

inline constexpr std::string_view FileName = "\xD0\xA1urrenciesData.es3";
// Far above any income the game can pay, far enough below the float limit that adding a
// reward can never overflow to infinity.
inline constexpr float MaxBalance = 1e30f;

struct LoadedBalance {
    float balance = 0;
    bool rewriteAsFloat = false;
};

bool IsUsableBalance(float balance);
// `owner` names the currency in log lines.
LoadedBalance Read(const std::string& owner, std::string_view key, float defaultValue);
void Write(std::string_view key, float balance);
void ReportRefusedChange(const std::string& owner, float balance, float change);

}  // namespace Quenlow::ResourcesFramework::CurrencyBalanceFile
