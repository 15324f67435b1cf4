/*
 * Holds one family's owned, worn and progressing skins in memory and mirrors them to four saved
 * entries. SetConfig must come first, then LoadSavedState, which checks ids against the settings,
 * then CheckDefaultPurchased, which settles the worn skin and grants the defaults. Grants and
 * progress steps enter through AddResource; a grant goes on to AddSkin, which drops the skin's
 * progress, redraws the percent-bar skin if it was this one, and reports skins that are not
 * defaults. Skin assets ask back here whether they are owned, so the order in which the lists
 * change matters.
 */
#include "economy/skins/SkinsResourcesHandlerCore.h"

#include <algorithm>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "ads/analytics/AnalyticsManager.h"
#include "ads/analytics/AnalyticsParameters.h"
#include "ads/analytics/AnalyticsType.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"
#include "engine/text/Excerpt.h"
#include "engine/text/StringHelpers.h"
#include "engine/text/TextFormat.h"
#include "framework/saving/UnreadableSaveEntry.h"
#include "framework/statistics/AnalyticsKeys.h"
#include "framework/values/ListUtills.h"

using Quenlow::ResourcesFramework::RewardSO;
using Quenlow::ResourcesFramework::SkinsResourcesConfig;

namespace {

engine::SaveStore& Store() { return engine::Runtime::Current().Save(); }

// Lists hold general rewards, so the cast gives null for an entry that is no skin; callers check
// before use.
ISkinReward* AsSkin(const engine::Ref<RewardSO>& entry) { return dynamic_cast<ISkinReward*>(entry.Get()); }

// A static list, because AvailableSkins returns a reference and a temporary would be gone by the
// time the caller reads it.
const SkinsResourcesHandlerCore::RewardList& NoSkins() {
    static const SkinsResourcesHandlerCore::RewardList empty;
    return empty;
}

// Counts the faults of one saved entry for its single log line, naming the first few.
class Faults {
public:
    // Faults of the same kind share one count. Only an example given with one of the first three
    // is kept: five duplicates read as "5 duplicate ids", three excerpts and "...".
    void Add(const std::string& kind, const std::string& example = {}) {
        auto& [count, examples] = _kinds[kind];
        ++count;
        if (!example.empty() && count <= 3) examples += (examples.empty() ? "" : ", ") + engine::Excerpt(example);
    }
    bool Any() const { return !_kinds.empty(); }
    std::string Text() const {
        std::string text;
        for (const auto& [kind, entry] : _kinds) {
            if (!text.empty()) text += "; ";
            text += engine::Format("{0} {1}", entry.first, kind);
            if (!entry.second.empty()) text += " (" + entry.second + (entry.first > 3 ? ", ..." : "") + ")";
        }
        return text;
    }

private:
    // Per kind, the count and the joined examples. The map sorts by kind, so the text lists kinds
    // alphabetically, not in the order found.
    std::map<std::string, std::pair<int, std::string>> _kinds;
};

// A saved progress value as a whole number within 0..2^31-1; false when it is no whole number.
bool ReadProgressValue(const nlohmann::json& value, std::int32_t& out, bool& clamped) {
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    clamped = false;
    // Unsigned numbers are read as 64-bit unsigned first, since one above 2^63-1 would turn
    // negative in the signed path. 3000000000 becomes 2147483647 with clamped set.
    if (value.is_number_unsigned()) {
        const std::uint64_t whole = value.get<std::uint64_t>();
        clamped = whole > static_cast<std::uint64_t>(max);
        out = static_cast<std::int32_t>(std::min<std::uint64_t>(whole, static_cast<std::uint64_t>(max)));
        return true;
    }
    // A fraction such as 1.5 or a string stops here with out untouched; -5 passes and becomes 0,
    // clamped.
    if (!value.is_number_integer()) return false;
    const std::int64_t whole = value.get<std::int64_t>();
    clamped = whole < 0 || whole > max;
    out = static_cast<std::int32_t>(std::clamp<std::int64_t>(whole, 0, max));
    return true;
}

// Adds in 64 bits so the sum cannot overflow before it is limited: 2147483600 + 100 gives
// 2147483647, and 5 + -8 gives 0.
std::int32_t SaturatedSum(std::int32_t value, std::int32_t step) {
    const std::int64_t sum = std::int64_t{value} + step;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

const SkinsResourcesHandlerCore::RewardList& SkinsResourcesHandlerCore::AvailableSkins() const {
    return _config ? _config->AvailableSkins : NoSkins();
}

// CanCollect leads back to HasResource for family skins, so the list reflects ownership at the
// moment of the call.
SkinsResourcesHandlerCore::RewardList SkinsResourcesHandlerCore::NotPurchasedSkins() const {
    RewardList result;
    for (const auto& skin : AvailableSkins())
        if (skin && skin->CanCollect()) result.push_back(skin);
    return result;
}

ISkinReward* SkinsResourcesHandlerCore::DefaultSkin() const {
    if (!_config || _config->DefaultSkins.empty()) return nullptr;
    return AsSkin(_config->DefaultSkins.front());
}

// Compares with the first default skin only; wearing a later entry of DefaultSkins gives false.
bool SkinsResourcesHandlerCore::IsUseDefaultSkin() const {
    const ISkinReward* skin = DefaultSkin();
    return skin != nullptr && skin->Id() == _usedSkin;
}

// Because of the fallback, the returned skin's id can differ from _usedSkin, for example when the
// worn id is no longer listed.
ISkinReward* SkinsResourcesHandlerCore::UsedSkinReward() const {
    for (const auto& entry : AvailableSkins())
        if (ISkinReward* skin = AsSkin(entry); skin != nullptr && skin->Id() == _usedSkin) return skin;
    return DefaultSkin();
}

// Ids are checked before anything changes, which keeps unknown ids out of both the owned list and
// the progress map.
void SkinsResourcesHandlerCore::AddResource(SkinValue addData) {
    if (!IsKnownSkin(addData.SkinId)) {
        engine::LogError(engine::Format("{0}: refused to grant or advance {1}, which is not a skin of this family", Owner(),
                                        engine::Excerpt(addData.SkinId)));
        return;
    }
    // Zero is the mark of a grant, so a step of zero progress cannot be expressed.
    if (addData.Progress.Value == 0) {
        AddSkin(addData);
        return;
    }
    const auto it = _progressSkins.find(addData.SkinId);
    if (it == _progressSkins.end()) {
        SkinProgressInfo first = addData.Progress;
        // The first step goes through the same limits as later ones, so a negative first step is
        // stored as 0.
        first.Value = SaturatedSum(0, first.Value);
        _progressSkins.emplace(addData.SkinId, std::vector<SkinProgressInfo>{first});
    } else {
        bool matched = false;
        // The loop runs on after a match, since a loaded list may repeat a type. With Ads at 2, a
        // step of 1 makes it 3.
        for (SkinProgressInfo& entry : it->second) {
            if (entry.Type != addData.Progress.Type) continue;
            entry.Value = SaturatedSum(entry.Value, addData.Progress.Value);
            matched = true;
        }
        if (!matched) {
            SkinProgressInfo added = addData.Progress;
            added.Value = SaturatedSum(0, added.Value);
            it->second.push_back(added);
        }
    }
    SaveProgress();
}

// A repeated grant ends at once, with no report and no save, which lets CheckDefaultPurchased
// collect the default skins on each start.
void SkinsResourcesHandlerCore::AddSkin(const SkinValue& skin) {
    if (std::find(_purchasedSkins.begin(), _purchasedSkins.end(), skin.SkinId) != _purchasedSkins.end()) return;
    _purchasedSkins.push_back(skin.SkinId);
    // The id must already be in the owned list here: the redraw asks CanCollect, and a skin still
    // counted as unowned could be drawn for the percent bar again.
    RemoveSkinFromProgress(skin.SkinId);
    // Default skins are owned without being announced: no new mark and no unlock report.
    if (!IsDefaultSkinId(skin.SkinId)) {
        if (ISkinReward* reward = SkinForId(skin.SkinId)) {
            SkinCollected(*reward);
            ReportSkinUnlock(*reward, skin.UnlockType);
        }
    }
    SaveOwned();
}

// The name sent is the skin's id, not its display name. Type and id go out in lower case, the
// rarity as the asset has it.
void SkinsResourcesHandlerCore::ReportSkinUnlock(const ISkinReward& skin, const std::string& unlockType) {
    using Keys = AnalyticsKeys::Skins;
    // Only a skin of a registered configuration gets here, so the main scene's GameManager
    // exists and analytics finds its adapters in its registry.
    AnalyticsManager::Instance().SendEvent(Keys::SkinUnlock,
                                           AnalyticsParameters{{Keys::SkinType, engine::ToLowerAscii(skin.SkinType())},
                                                               {Keys::SkinName, engine::ToLowerAscii(skin.Id())},
                                                               {Keys::SkinRarity, SkinRarityOf(skin)},
                                                               {Keys::UnlockType, unlockType.empty() ? DebugUnlockType : unlockType}},
                                           AnalyticsType::CustomEvents);
}

// The id leaves the owned list before its progress is cleared, so a redraw started there already
// sees the skin as obtainable.
void SkinsResourcesHandlerCore::RemoveResource(SkinValue removeData) {
    const auto it = std::find(_purchasedSkins.begin(), _purchasedSkins.end(), removeData.SkinId);
    if (it != _purchasedSkins.end()) _purchasedSkins.erase(it);
    SaveOwned();
    RemoveSkinFromProgress(removeData.SkinId);
}

// An id without progress is fine, as the erase then does nothing. Only losing the percent bar's
// own skin causes a new draw.
void SkinsResourcesHandlerCore::RemoveSkinFromProgress(const std::string& id) {
    _progressSkins.erase(id);
    if (id == _lastProgressRewardId) RefreshProgressSkin();
    SaveProgress();
}

// Needs the settings and the loaded state. With skins owned but a worn id that is not listed,
// UsedSkinReward gives the first default skin and its id becomes the worn one.
void SkinsResourcesHandlerCore::CheckDefaultPurchased() {
    ISkinReward* used = UsedSkinReward();
    const bool usedStays = !_purchasedSkins.empty() && used != nullptr;
    // Emptying the id when nothing stays worn makes the later Use see a change, so it saves the
    // default skin as well as raising the event.
    _usedSkin = usedStays ? used->Id() : "";
    // Clears the flag on the available skins first, so one that is no longer among the defaults
    // does not keep it.
    for (const auto& entry : AvailableSkins())
        if (ISkinReward* skin = AsSkin(entry)) skin->SetIsDefault(false);
    // A copy: granting runs other code that may read the lists.
    const RewardList defaults = _config ? _config->DefaultSkins : RewardList{};
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        ISkinReward* skin = AsSkin(defaults[i]);
        if (skin == nullptr) continue;
        // Set before Collect, because the grant carries the unlock type the asset holds at that
        // moment.
        skin->SetUnlockType(AnalyticsKeys::Skins::UnlockSkinTypes::Default);
        skin->Collect();
        skin->SetIsDefault(true);
        // Only the first list position is put on; later defaults are owned but not worn.
        if (i == 0 && !usedStays) Use(skin->Id());
        // The mark is a serialized field of the asset, so it is cleared even though granting a
        // default skin does not set it.
        skin->SetIsNew(false);
    }
}

// Goes through the asset's Use rather than setting the id here, so the new mark is cleared too
// before control returns to Use below.
void SkinsResourcesHandlerCore::UseDefault() {
    if (!_config || _config->DefaultSkins.empty()) return;
    if (ISkinReward* skin = AsSkin(_config->DefaultSkins.front())) skin->Use();
}

// Only the id counts; the progress and unlock type of the query are ignored.
bool SkinsResourcesHandlerCore::HasResource(const SkinValue& skin) const {
    return std::find(_purchasedSkins.begin(), _purchasedSkins.end(), skin.SkinId) != _purchasedSkins.end();
}

void SkinsResourcesHandlerCore::Use(const std::string& skinId) {
    // Choosing the worn skin again still raises the event, so listeners can apply it once more,
    // but there is nothing to save.
    if (skinId == _usedSkin) {
        OnChangeUsedSkin.Raise(UsedSkinReward());
        return;
    }
    // Stored before the event, so listeners that read UsedSkin or IsUsed see the new skin.
    _usedSkin = skinId;
    OnChangeUsedSkin.Raise(UsedSkinReward());
    SaveUsed();
}

SkinProgressInfo SkinsResourcesHandlerCore::GetSkinProgressInfo(const SkinValue& skin) const {
    const auto it = _progressSkins.find(skin.SkinId);
    if (it != _progressSkins.end())
        for (const SkinProgressInfo& entry : it->second)
            if (entry.Type == skin.Progress.Type) return entry;
    // No progress reads as value 0 with type MainCurrency, whatever type was asked for; callers
    // should rely on the value alone.
    return SkinProgressInfo{};
}

// Draws from a separate list, so the grant may change ownership freely while the candidates stay
// as they were.
void SkinsResourcesHandlerCore::UnlockRandom() {
    const RewardList candidates = NotPurchasedSkins();
    if (candidates.empty()) return;
    if (RewardSO* skin = ListUtills::GetRandomElement(candidates).Get()) skin->Collect();
}

void SkinsResourcesHandlerCore::ResetToDefault() {
    if (ISkinReward* skin = DefaultSkin()) skin->Use();
}

std::string SkinsResourcesHandlerCore::ValidateSkins() const { return _config ? _config->ValidateSkinsListWithResult() : ""; }

// Keeps giving the same skin while its id is in either progress list, so the percent bar does not
// jump between calls. Ownership is not checked here: AddSkin and LoadSavedState take care that the
// id does not stay on an owned skin. Otherwise it draws, which also writes the save file.
RewardSO* SkinsResourcesHandlerCore::GetProgressSkin() {
    if (!_lastProgressRewardId.empty() && _config) {
        for (const RewardList* list : {&_config->FirstPriorityProgressSkins, &_config->AvailableProgressSkins})
            for (const auto& entry : *list)
                if (AsSkin(entry) != nullptr && entry->Id() == _lastProgressRewardId) return entry.Get();
    }
    return RefreshProgressSkin();
}

// Draws a random unowned skin, first-priority ones before the others, and avoids the current one.
// With A and B first-priority, C normal and A current, B is drawn; without B it is C; with A
// alone, A again.
RewardSO* SkinsResourcesHandlerCore::RefreshProgressSkin() {
    RewardList firstPriority;
    RewardList normal;
    engine::Ref<RewardSO> current;
    if (_config) {
        const auto collect = [&](const RewardList& list, RewardList& candidates) {
            for (const auto& entry : list) {
                if (AsSkin(entry) == nullptr || !entry->CanCollect()) continue;
                if (entry->Id() == _lastProgressRewardId) current = entry;
                else candidates.push_back(entry);
            }
        };
        collect(_config->FirstPriorityProgressSkins, firstPriority);
        collect(_config->AvailableProgressSkins, normal);
    }
    // The current skin is drawn again only when nothing else is left.
    if (current && normal.empty()) normal.push_back(current);
    // A current skin added to the normal list does not compete with first-priority candidates,
    // since that list wins whenever it has an entry.
    RewardSO* drawn = ListUtills::GetRandomElement(!firstPriority.empty() ? firstPriority : normal).Get();
    // With no candidate the id becomes empty, so the next GetProgressSkin tries a new draw.
    _lastProgressRewardId = drawn != nullptr ? drawn->Id() : "";
    SaveLastProgress();
    return drawn;
}

// Searches the available skins only; a skin listed solely under DefaultSkins gives null, which is
// why IsKnownSkin checks both.
ISkinReward* SkinsResourcesHandlerCore::SkinForId(const std::string& id) const {
    for (const auto& entry : AvailableSkins())
        if (ISkinReward* skin = AsSkin(entry); skin != nullptr && skin->Id() == id) return skin;
    return nullptr;
}

// Overridable step of a grant; this version passes it to the asset, which sets its own new mark.
void SkinsResourcesHandlerCore::SkinCollected(ISkinReward& skin) { skin.SkinCollected(); }

// The settings are kept even when the first default is no skin; the error line is the only effect.
void SkinsResourcesHandlerCore::SetConfig(SkinsResourcesConfig* config) {
    _config = config;
    if (config != nullptr && DefaultSkin() == nullptr)
        engine::LogError(engine::Format("{0}: settings asset '{1}': field 'DefaultSkins': the first entry must be a skin; "
                                        "no skin is owned or worn by default",
                                        Owner(), config->GetName()));
}

std::string SkinsResourcesHandlerCore::Owner() const { return "Skins '" + Prefix() + "'"; }

// Prefix "hat" with UsedSkinKey gives "hat_used_skins_key". Changing a prefix or a key word leaves
// existing saved entries unread.
std::string SkinsResourcesHandlerCore::Key(const char* words) const { return Prefix() + "_" + words; }

bool SkinsResourcesHandlerCore::IsKnownSkin(const std::string& id) const {
    return IsDefaultSkinId(id) || SkinForId(id) != nullptr;
}

// Without settings no id is a default, and with AvailableSkins empty as well, no id is known.
bool SkinsResourcesHandlerCore::IsDefaultSkinId(const std::string& id) const {
    if (!_config) return false;
    return std::any_of(_config->DefaultSkins.begin(), _config->DefaultSkins.end(),
                       [&](const engine::Ref<RewardSO>& entry) { return AsSkin(entry) != nullptr && entry->Id() == id; });
}

// --- Saved state ---

void SkinsResourcesHandlerCore::LoadSavedState() {
    // Owned skins load first, because the check of the percent-bar skin below asks HasResource.
    _purchasedSkins = LoadOwned();
    _progressSkins = LoadProgress();
    // The worn id is taken as saved; CheckDefaultPurchased later matches it to a listed skin.
    _usedSkin = LoadText(Key(UsedSkinKey));
    const std::string lastKey = Key(LastProgressSkinKey);
    _lastProgressRewardId = LoadText(lastKey);
    if (!_lastProgressRewardId.empty() && HasResource(SkinValue(_lastProgressRewardId))) {
        ReportUnreadable(lastKey, "names " + engine::Excerpt(_lastProgressRewardId) + ", a skin already owned",
                         "the next progress skin is drawn anew");
        _lastProgressRewardId.clear();
    }
}

std::vector<std::string> SkinsResourcesHandlerCore::LoadOwned() {
    const std::string key = Key(PurchasedSkinsKey);
    nlohmann::json saved;
    // Filters the saved list in order. With x unknown, [a, x, a] gives [a], one duplicate and one
    // unknown id in a single error line.
    if (!LoadJson(key, saved, nlohmann::json::value_t::array, "a list of skin ids", "no skin counts as owned but the default skins"))
        return {};
    std::vector<std::string> owned;
    std::set<std::string> seen;
    Faults faults;
    std::size_t read = 0;
    for (const nlohmann::json& entry : saved) {
        // Counts entries read, good or bad, so a long list of rubbish also ends at the bound.
        if (++read > MaxSavedEntries) {
            faults.Add(engine::Format("entries beyond the first {0} left unread", MaxSavedEntries));
            break;
        }
        if (!entry.is_string()) {
            faults.Add("entries that are no skin id");
            continue;
        }
        const std::string id = entry.get<std::string>();
        // Unknown ids are sorted out first, so a repeated unknown id counts as unknown each time
        // and not as a duplicate.
        if (!IsKnownSkin(id)) faults.Add("ids of no skin of this family", id);
        else if (!seen.insert(id).second) faults.Add("duplicate ids", id);
        else owned.push_back(id);
    }
    if (faults.Any()) ReportUnreadable(key, "held " + faults.Text(), "those entries are dropped");
    return owned;
}

std::map<std::string, std::vector<SkinProgressInfo>> SkinsResourcesHandlerCore::LoadProgress() {
    const std::string key = Key(ProgressSkinsKey);
    nlohmann::json saved;
    if (!LoadJson(key, saved, nlohmann::json::value_t::object, "a map of skin progress", "no skin has progress")) return {};
    std::map<std::string, std::vector<SkinProgressInfo>> progress;
    Faults faults;
    std::size_t read = 0;
    // Each skin is judged on its own: a bad id or list costs that skin its progress, a bad step
    // only that step.
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (++read > MaxSavedEntries) {
            faults.Add(engine::Format("skins beyond the first {0} left unread", MaxSavedEntries));
            break;
        }
        if (!IsKnownSkin(it.key())) {
            faults.Add("ids of no skin of this family", it.key());
            continue;
        }
        if (!it.value().is_array()) {
            faults.Add("skins whose progress is no list", it.key());
            continue;
        }
        std::vector<SkinProgressInfo> entries;
        std::size_t steps = 0;
        for (const nlohmann::json& step : it.value()) {
            if (++steps > MaxSavedEntries) break;
            // A step that is no object gets the end iterator for both fields, so the one test
            // below covers it and missing fields alike; that test must come before either is
            // dereferenced.
            const auto type = step.is_object() ? step.find("Type") : step.end();
            const auto value = step.is_object() ? step.find("Value") : step.end();
            if (type == step.end() || value == step.end() || !type->is_number_integer() ||
                !IsSkinGetType(type->get<std::int64_t>())) {
                faults.Add("progress entries without a known way to obtain the skin", it.key());
                continue;
            }
            SkinProgressInfo entry{static_cast<SkinGetType>(type->get<std::int64_t>()), 0};
            bool clamped = false;
            if (!ReadProgressValue(*value, entry.Value, clamped)) {
                faults.Add("progress values that are no whole number", it.key());
                continue;
            }
            // A clamped value is reported but kept: Ads with -3 loads as Ads with 0.
            if (clamped) faults.Add("progress values outside 0..2147483647, clamped", it.key());
            entries.push_back(entry);
        }
        // A skin whose steps were all dropped gets no map entry, the same as one that never had
        // progress.
        if (!entries.empty()) progress.emplace(it.key(), std::move(entries));
    }
    if (faults.Any()) ReportUnreadable(key, "held " + faults.Text(), "those entries are dropped or clamped");
    return progress;
}

// A missing entry is normal for a new player and gives no error line; every failed read gives an
// empty id.
std::string SkinsResourcesHandlerCore::LoadText(const std::string& key) {
    std::string text;
    switch (Store().TryLoad(key, text)) {
        case engine::LoadResult::Ok: return text;
        case engine::LoadResult::Missing: return {};
        case engine::LoadResult::TypeMismatch:
        case engine::LoadResult::Malformed: ReportUnreadable(key, "is not a skin id", "it reads as empty");
    }
    return {};
}

bool SkinsResourcesHandlerCore::LoadJson(const std::string& key, nlohmann::json& out, nlohmann::json::value_t shape,
                                         const std::string& shapeName, const std::string& whatApplies) {
    switch (Store().TryLoad(key, out)) {
        case engine::LoadResult::Ok:
            // The exact shape is required because the loaders walk the result as a list or a map.
            if (out.type() == shape) return true;
            ReportUnreadable(key, "is not " + shapeName, whatApplies);
            break;
        case engine::LoadResult::Missing: break;
        case engine::LoadResult::TypeMismatch: ReportUnreadable(key, "holds a value of another type", whatApplies); break;
        case engine::LoadResult::Malformed: ReportUnreadable(key, "is not valid JSON", whatApplies); break;
    }
    return false;
}

void SkinsResourcesHandlerCore::ReportUnreadable(const std::string& key, const std::string& why, const std::string& whatApplies) {
    // Kept aside before anything else is written, as the next save under this key replaces the
    // faulty entry; the log line also needs the returned name.
    const std::string aside = SavedEntries::KeepUnreadableAside(key);
    engine::LogError(engine::Format("{0}: saved '{1}' {2}; {3}, and the entry as it was is kept aside as '{4}'", Owner(), key,
                                    why, whatApplies, aside));
}

void SkinsResourcesHandlerCore::SaveOwned() { Store().Save(Key(PurchasedSkinsKey), nlohmann::json(_purchasedSkins)); }

void SkinsResourcesHandlerCore::SaveProgress() {
    // Starts as an object, not null, so that a family without progress is saved as {} and passes
    // the shape check in LoadJson next time.
    nlohmann::json saved = nlohmann::json::object();
    for (const auto& [id, entries] : _progressSkins) {
        // One list per skin, in the form LoadProgress reads: three videos watched become {"Type":
        // 5, "Value": 3}.
        nlohmann::json list = nlohmann::json::array();
        for (const SkinProgressInfo& entry : entries)
            list.push_back({{"Type", static_cast<std::int32_t>(entry.Type)}, {"Value", entry.Value}});
        saved[id] = std::move(list);
    }
    Store().Save(Key(ProgressSkinsKey), saved);
}

void SkinsResourcesHandlerCore::SaveUsed() { Store().Save(Key(UsedSkinKey), _usedSkin); }

// Also saves an empty id, which on load means that no percent-bar skin has been drawn.
void SkinsResourcesHandlerCore::SaveLastProgress() { Store().Save(Key(LastProgressSkinKey), _lastProgressRewardId); }
