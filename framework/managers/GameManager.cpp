/*
 * Looks up settings assets by exact class and starts the main scene's loading when nothing else
 * has. The static FindConfig finds the live manager and passes the request to GetConfigOf, which
 * searches a dictionary built from _gameConfigs on first use. Start runs the base entry point,
 * raises the start event, and then decides whether this component must begin the loading steps
 * itself.
 */
#include "framework/managers/GameManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Runtime.h"
#include "engine/text/NumberText.h"
#include "engine/text/TextFormat.h"

ENGINE_REGISTER(GameManager);

namespace {
struct StartEventHolder {
    engine::Event<> event;
};
}  // namespace

void GameManager::DeclareFields(engine::FieldList<GameManager>& fields) { fields.Add("_gameConfigs", &GameManager::_gameConfigs); }

// The event lives in a runtime service, not in the component, so handlers can be added before a
// GameManager exists.
engine::Event<>& GameManager::OnStartEvent() { return engine::Runtime::Current().Service<StartEventHolder>().event; }

const std::map<const engine::ClassInfo*, std::vector<engine::Ref<engine::Asset>>>& GameManager::ConfigsDictionary() {
    if (!_dictionaryBuilt) {
        // The dictionary is built once: entries put into _gameConfigs after the first lookup are
        // not picked up.
        _dictionaryBuilt = true;
        for (const auto& config : _gameConfigs) {
            engine::Asset* asset = config.Get();
            if (asset == nullptr) {
                engine::LogError("GameManager: field '_gameConfigs': an entry is empty");
                continue;
            }
            // The key is the asset's own class, so an asset of a derived class is not found when
            // its base class is asked for.
            _configsDictionary[&asset->GetClass()].push_back(config);
        }
    }
    return _configsDictionary;
}

engine::Asset* GameManager::FindConfig(const engine::ClassInfo& type, const std::string& key) {
    GameManager* manager = HasInstance() ? Instance() : nullptr;
    if (manager == nullptr) {
        engine::LogError(engine::Format("Config not found {0}", type.Name()) + " (the GameManager does not exist yet)");
        return nullptr;
    }
    return manager->GetConfigOf(type, key);
}

engine::Asset* GameManager::GetConfigOf(const engine::ClassInfo& type, const std::string& key) {
    const auto& dictionary = ConfigsDictionary();
    auto it = dictionary.find(&type);
    if (it == dictionary.end() || it->second.empty()) {
        engine::LogError(engine::Format("Config not found {0}", type.Name()));
        return nullptr;
    }
    const auto& list = it->second;
    engine::Asset* result = list.front().Get();
    // The key only chooses between several assets. With names "GoldConfig" and "GemConfig", the
    // key "Gem" gives the second and "Wood" falls back to the first; a lone asset is returned
    // whatever its name.
    if (list.size() > 1) {
        for (const auto& config : list) {
            if (config && config->GetName().find(key) != std::string::npos) {
                result = config.Get();
                break;
            }
        }
    }
    return result;
}

void GameManager::AddMainSceneLoadingInfo(float time) {
    if (_isLogAvailable) AddLoadingData(engine::Format("Main scene loaded for time:{0}", engine::ToInvariantString(time)));
}

void GameManager::Start() {
    GameEntryPointBase<GameManager>::Start();
    // Raised before the checks below, so handlers run even when this component does not start the
    // loading.
    OnStartEvent().RaiseOnce();
    if (HasInstance()) return;
    if (GetGameObject()->GetName() != "GameManager") {
        // Reading Instance() now would make an empty GameManager beside this one.
        engine::LogError("GameManager: its scene object is named '" + GetGameObject()->GetName() +
                         "'; it must be named \"GameManager\" to be the main scene's entry point");
        return;
    }
    // Opened without the loading scene: start the main scene's steps ourselves.
    if (GameManager* manager = Instance()) manager->StartLoading(nullptr);
}
