/*
 * Reads, checks and writes one currency's balance in the save file. Read tries the entry as a
 * float, then as an integer if the type differs, and passes either number through the same check.
 * Entries it cannot use go through one refusal path that yields a substitute balance. Nothing is
 * written back under the key here: the caller does that when the result asks for it.
 */
#include "framework/currencies/CurrencyBalanceFile.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"
#include "engine/text/NumberText.h"
#include "engine/text/TextFormat.h"
#include "framework/saving/UnreadableSaveEntry.h"

namespace Quenlow::ResourcesFramework::CurrencyBalanceFile {
namespace {

engine::SaveStore& Store() { return engine::Runtime::Current().Save(); }

std::string EntryName(std::string_view key) {
    return engine::Format("saved '{0}' in '{1}'", std::string(key), std::string(FileName));
}

// Logs, keeps the entry aside and answers `safeValue`.
LoadedBalance Refuse(const std::string& owner, std::string_view key, const std::string& why, float safeValue,
                     const std::string& whatApplies) {
    // Comes before the log line because that line quotes the name the entry is kept under.
    const std::string aside = SavedEntries::KeepUnreadableAside(key, FileName);
    engine::LogError(engine::Format("Currency {0}: {1} {2}; it is kept aside as '{3}' and {4}", owner, EntryName(key), why,
                                    aside, whatApplies));
    return LoadedBalance{safeValue, false};
}

LoadedBalance Checked(const std::string& owner, std::string_view key, float value, float defaultValue) {
    // The size test comes first, so a huge negative such as -2e30 gets the default, while -5
    // passes it and gets 0 below. NaN also has to be caught here, since it compares false with "<
    // 0".
    if (!IsUsableBalance(value))
        return Refuse(owner, key, "is beyond the largest balance (" + engine::ToInvariantString(value) + ")", defaultValue,
                      "the balance starts from the default, " + engine::ToInvariantString(defaultValue));
    if (value < 0)
        return Refuse(owner, key, "is negative (" + engine::ToInvariantString(value) + ")", 0.0f, "the balance starts from 0");
    return LoadedBalance{value, false};
}

}  // namespace

// Both ends are included, and negative balances count as usable, because a running balance may
// drop below zero; only loading turns those away.
bool IsUsableBalance(float balance) { return std::isfinite(balance) && std::abs(balance) <= MaxBalance; }

LoadedBalance Read(const std::string& owner, std::string_view key, float defaultValue) {
    const std::string fromDefault = "the balance starts from the default, " + engine::ToInvariantString(defaultValue);
    float value = 0;
    // A missing entry is the normal case of a new player, so it gives the default with no error
    // line. Only a type mismatch leaves the switch and goes on to the integer read.
    switch (Store().TryLoad(key, value, FileName)) {
        case engine::LoadResult::Ok: return Checked(owner, key, value, defaultValue);
        case engine::LoadResult::Missing: return LoadedBalance{defaultValue, false};
        case engine::LoadResult::Malformed: return Refuse(owner, key, "is not a readable number", defaultValue, fromDefault);
        case engine::LoadResult::TypeMismatch: break;
    }
    // Earlier versions stored balances as 32-bit integers.
    int whole = 0;
    if (Store().TryLoad(key, whole, FileName) != engine::LoadResult::Ok)
        return Refuse(owner, key, "holds no usable balance", defaultValue, fromDefault);
    // The conversion rounds above 16777216, the end of a float's run of exact integers: 16777217
    // becomes 16777216.
    LoadedBalance loaded = Checked(owner, key, static_cast<float>(whole), defaultValue);
    // Set even when the check refused the number: a stored integer -5 returns 0 with the flag, and
    // the currency handler then saves that 0 as a float and reads it once more.
    loaded.rewriteAsFloat = true;
    return loaded;
}

void Write(std::string_view key, float balance) { Store().Save(key, balance, FileName); }

// The change carries its sign, so a refused spend of 5 is reported as -5.
void ReportRefusedChange(const std::string& owner, float balance, float change) {
    engine::LogError(engine::Format(
        "Currency {0}: refused a change of {1} on the balance {2}: the result would not be a usable balance (a finite "
        "number at most {3} in size); the balance stays",
        owner, engine::ToInvariantString(change), engine::ToInvariantString(balance), engine::ToInvariantString(MaxBalance)));
}

}  // namespace Quenlow::ResourcesFramework::CurrencyBalanceFile
