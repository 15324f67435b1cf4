/*
 * Finds the settings asset whose name holds a key, without the silent fallback to the first asset
 * of the type. FindConfig serves only as an existence check; the names are then searched again
 * here and the matches counted.
 */
#include "framework/managers/KeyedConfig.h"

#include "engine/log/Log.h"
#include "engine/text/TextFormat.h"

engine::Asset* FindKeyedConfig(const engine::ClassInfo& type, const std::string& key, const std::string& owner) {
    // Reports a missing registry or type in its own words.
    if (GameManager::FindConfig(type, key) == nullptr) return nullptr;
    // The check above proved that the manager exists and has a list for this type, so at() finds
    // its entry.
    const auto& list = GameManager::Instance()->ConfigsDictionary().at(&type);
    engine::Asset* first = nullptr;
    int matches = 0;
    for (const auto& config : list) {
        if (!config || config->GetName().find(key) == std::string::npos) continue;
        if (first == nullptr) first = config.Get();
        ++matches;
    }
    if (matches == 0) {
        engine::LogError(engine::Format("{0}: no {1} settings asset has \"{2}\" in its name; it goes on without one", owner,
                                        type.Name(), key));
    } else if (matches > 1) {
        engine::LogError(engine::Format("{0}: {1} {2} settings assets have \"{3}\" in their names; the first, '{4}', is used",
                                        owner, matches, type.Name(), key, first->GetName()));
    }
    return first;
}
