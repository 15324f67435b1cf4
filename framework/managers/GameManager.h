#pragma once
// The main scene's entry point and the registry of settings assets. Managers fetch their
// settings asset by exact type with GetConfig<T>(key) in their Initialize(). GetConfig never
// creates the GameManager: before the main scene's GameManager exists it logs and answers none.
#include <map>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "framework/loading/GameEntryPointBase.h"

class GameManager : public GameLoading::GameEntryPointBase<GameManager> {
    ENGINE_CLASS(GameManager, GameLoading::GameEntryPointBase<GameManager>)

public:
    static constexpr const char* EmptyKey = "";

    static void DeclareFields(engine::FieldList<GameManager>& fields);

    // Raised once on the component's first frame, then cleared; handlers added later never run.
    static engine::Event<>& OnStartEvent();

    const std::vector<engine::Ref<engine::Asset>>& GameConfigs() const { return _gameConfigs; }
    const std::map<const engine::ClassInfo*, std::vector<engine::Ref<engine::Asset>>>& ConfigsDictionary();

    // The first asset of exactly type T whose name contains key, else the first of type T.
    template <class T>
    static T* GetConfig(const std::string& key = EmptyKey) {
        return static_cast<T*>(FindConfig(T::StaticClass(), key));
    }
    static engine::Asset* FindConfig(const engine::ClassInfo& type, const std::string& key);

    void AddMainSceneLoadingInfo(float time);
    void Start() override;

private:
    engine::Asset* GetConfigOf(const engine::ClassInfo& type, const std::string& key);

    std::vector<engine::Ref<engine::Asset>> _gameConfigs;
    std::map<const engine::ClassInfo*, std::vector<engine::Ref<engine::Asset>>> _configsDictionary;
    bool _dictionaryBuilt = false;
};
