#pragma once
// The writes of the save durability test, shared by the writer that is killed and the test that
// checks what survived. Operation i of a run is a pure function of the run's seed and i, so an
// acknowledgement needs only the number i: the test rebuilds what was written from it.
// Writes cover every saved type (a key's type changes from write to write), texts up to a few
// hundred kilobytes, deletes, the preferences, a second file and transactions over both files.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/save/PreferencesStore.h"
#include "engine/save/SaveStore.h"

namespace engine::savetest {

enum class Place { DefaultFile, SecondFile, Preferences };

inline const std::string SecondFile = "\xD0\xA1urrenciesData.es3";

// What a key holds: nothing, or one saved value.
using Held = std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string, nlohmann::json, SaveDateTime>;

struct Step {
    Place place = Place::DefaultFile;
    std::string key;
    Held value;  // monostate: delete the key
};

struct Operation {
    std::vector<Step> steps;
    bool transaction = false;
};

using Slot = std::pair<Place, std::string>;
using Model = std::map<Slot, Held>;

constexpr int KeysPerFile = 8;
constexpr int PreferenceKeys = 4;

inline std::vector<Slot> AllSlots() {
    std::vector<Slot> slots;
    for (const Place place : {Place::DefaultFile, Place::SecondFile})
        for (int i = 0; i < KeysPerFile; ++i) slots.emplace_back(place, "k" + std::to_string(i));
    for (int i = 0; i < PreferenceKeys; ++i) slots.emplace_back(Place::Preferences, "p" + std::to_string(i));
    return slots;
}

// Mostly short, sometimes kilobytes, now and then a few hundred; ASCII with some UTF-8.
inline std::string Text(std::mt19937_64& random) {
    const int size = std::uniform_int_distribution<int>(0, 99)(random);
    const std::size_t length = size < 70 ? size : size < 95 ? 1'000 + size * 97 : 50'000 + size * 2'500;
    static const char* const Pieces[] = {"a", "Z", "0", " ", "_", "\xD0\xA1", "\xE2\x9C\x93", "\xF0\x9F\x8E\xAE"};
    std::string text;
    text.reserve(length + 4);
    while (text.size() < length) text += Pieces[random() % 8];
    return text;
}

inline Held FileValue(std::mt19937_64& random) {
    switch (random() % 9) {
        case 0: return random() % 2 == 0;
        case 1: return static_cast<int>(random());
        case 2: return static_cast<std::int64_t>(random());
        case 3: return static_cast<float>(random() % 100'000) / 8.0f;
        case 4: return static_cast<double>(random() % 1'000'000) / 3.0;
        case 5: return SaveDateTime{static_cast<std::int64_t>(random() % SaveDateTime::MaxTicks)};
        case 6: {
            nlohmann::json list = nlohmann::json::array();
            for (int i = static_cast<int>(random() % 40); i > 0; --i) list.push_back(static_cast<int>(random() % 1000));
            return nlohmann::json{{"name", Text(random)}, {"list", std::move(list)}, {"nested", {{"on", random() % 2 == 0}}}};
        }
        case 7: return Held{};
        default: return Text(random);
    }
}

inline Held PreferenceValue(std::mt19937_64& random) {
    switch (random() % 4) {
        case 0: return static_cast<int>(random());
        case 1: return static_cast<float>(random() % 1000) / 4.0f;
        case 2: return Held{};
        default: return Text(random);
    }
}

inline Step RandomStep(std::mt19937_64& random, bool filesOnly) {
    Step step;
    const unsigned where = random() % (filesOnly ? 2 : 5);
    step.place = where == 0 || where == 3 ? Place::DefaultFile : where == 1 ? Place::SecondFile : Place::Preferences;
    if (step.place == Place::Preferences) {
        step.key = "p" + std::to_string(random() % PreferenceKeys);
        step.value = PreferenceValue(random);
    } else {
        step.key = "k" + std::to_string(random() % KeysPerFile);
        step.value = FileValue(random);
    }
    return step;
}

inline Operation PlanOperation(std::uint64_t seed, int index) {
    std::mt19937_64 random(seed * 1'000'003u + static_cast<std::uint64_t>(index));
    Operation operation;
    operation.transaction = random() % 4 == 0;
    if (!operation.transaction) {
        operation.steps.push_back(RandomStep(random, false));
        return operation;
    }
    std::map<Slot, std::size_t> seen;
    for (int i = 2 + static_cast<int>(random() % 3); i > 0; --i) {
        Step step = RandomStep(random, true);
        const Slot slot{step.place, step.key};
        // A key written twice in one transaction ends with its last value.
        if (const auto it = seen.find(slot); it != seen.end()) operation.steps[it->second] = std::move(step);
        else {
            seen.emplace(slot, operation.steps.size());
            operation.steps.push_back(std::move(step));
        }
    }
    return operation;
}

inline void Apply(const Operation& operation, Model& model) {
    for (const Step& step : operation.steps) model[{step.place, step.key}] = step.value;
}

inline std::string_view FileOf(Place place) { return place == Place::SecondFile ? std::string_view(SecondFile) : std::string_view(); }

// Writes the step; true once the store says it is on disk (inside a transaction: accepted).
inline bool Write(SaveStore& store, PreferencesStore& prefs, const Step& step) {
    return std::visit(
        [&](const auto& value) -> bool {
            using T = std::decay_t<decltype(value)>;
            if (step.place == Place::Preferences) {
                if constexpr (std::is_same_v<T, std::monostate>) return prefs.DeleteKey(step.key);
                else if constexpr (std::is_same_v<T, int>) return prefs.SetInt(step.key, value);
                else if constexpr (std::is_same_v<T, float>) return prefs.SetFloat(step.key, value);
                else if constexpr (std::is_same_v<T, std::string>) return prefs.SetString(step.key, value);
                else return false;
            }
            if constexpr (std::is_same_v<T, std::monostate>) return store.DeleteKey(step.key, FileOf(step.place));
            else return store.Save(step.key, value, FileOf(step.place));
        },
        step.value);
}

inline bool Perform(SaveStore& store, PreferencesStore& prefs, const Operation& operation) {
    if (!operation.transaction) return Write(store, prefs, operation.steps.front());
    return store.Transact([&] {
               for (const Step& step : operation.steps)
                   if (!Write(store, prefs, step)) return false;
               return true;
           }) == TransactionResult::Committed;
}

// True when the slot holds exactly `expected` (of its type) or, for monostate, nothing. Logs
// nothing, whatever the slot holds.
inline bool Holds(SaveStore& store, PreferencesStore& prefs, const Slot& slot, const Held& expected) {
    const auto& [place, key] = slot;
    return std::visit(
        [&](const auto& value) -> bool {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return place == Place::Preferences ? !prefs.HasKey(key) : !store.KeyExists(key, FileOf(place));
            } else {
                T loaded{};
                const LoadResult result =
                    place == Place::Preferences ? prefs.File().TryLoad(key, loaded) : store.TryLoad(key, loaded, FileOf(place));
                return result == LoadResult::Ok && loaded == value;
            }
        },
        expected);
}

}  // namespace engine::savetest
