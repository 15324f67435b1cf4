#pragma once
// The writes of the statistics durability test, shared by the writer that is killed and the
// test that checks what survived: level records through the per-level progress map (written
// whole at every record), a counter and the player's name. Operation i of a run is a pure
// function of the run's seed and i, so an acknowledgement needs only the number i.
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "framework/statistics/CommonLevelSaveInfo.h"
#include "framework/statistics/StatisticsManager.h"

namespace statisticstest {

struct Operation {
    enum class Kind { LevelRecord, Battles, PlayerName } kind = Kind::LevelRecord;
    std::string level;
    CommonLevelSaveInfo record;
    int battles = 0;
    std::string name;
};

struct Model {
    std::map<std::string, CommonLevelSaveInfo> levels;
    int battles = 0;
    std::optional<std::string> name;
};

constexpr int Levels = 40;

inline Operation PlanOperation(std::uint64_t seed, int index) {
    std::mt19937_64 random(seed * 7'919u + static_cast<std::uint64_t>(index));
    Operation operation;
    const unsigned kind = random() % 20;
    if (kind < 15) {
        operation.level = "level_" + std::to_string(random() % Levels);
        const int tenths = 1 + static_cast<int>(random() % 10);
        operation.record = {static_cast<float>(tenths) / 10.0f, tenths == 10 || random() % 3 == 0,
                            static_cast<float>(random() % 1200) / 2.0f};
    } else if (kind < 18) {
        operation.kind = Operation::Kind::Battles;
        operation.battles = static_cast<int>(random() % 1'000'000);
    } else {
        operation.kind = Operation::Kind::PlayerName;
        // Names up to a few kilobytes, with UTF-8.
        for (int i = static_cast<int>(random() % 2'000); i > 0; --i) operation.name += random() % 7 == 0 ? "\xD0\xA1" : "n";
    }
    return operation;
}

inline void Perform(StatisticsManager& statistics, const Operation& operation) {
    switch (operation.kind) {
        case Operation::Kind::LevelRecord: statistics.SaveLevelProgress(operation.level, operation.record); break;
        case Operation::Kind::Battles: statistics.SetBattlesCount(operation.battles); break;
        case Operation::Kind::PlayerName: statistics.SetPlayerName(operation.name); break;
    }
}

// The statistics' own rule: a completed record stays unless the new progress is greater.
inline void Apply(const Operation& operation, Model& model) {
    switch (operation.kind) {
        case Operation::Kind::LevelRecord: {
            const auto it = model.levels.find(operation.level);
            if (it != model.levels.end() && it->second.IsCompleted && !(operation.record.Progress > it->second.Progress)) return;
            model.levels.insert_or_assign(operation.level, operation.record);
            return;
        }
        case Operation::Kind::Battles: model.battles = operation.battles; return;
        case Operation::Kind::PlayerName: model.name = operation.name; return;
    }
}

}  // namespace statisticstest
