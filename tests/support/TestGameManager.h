#pragma once
// A main-scene GameManager made in code: one start-up step that does nothing and the given
// settings assets, published as the instance, so managers find their settings the way they
// do in the game. Referenced objects go as handles.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "framework/loading/DummyGameInitializeEntity.h"
#include "framework/loading/GameInitializeSettings.h"
#include "framework/managers/GameManager.h"
#include "tests/support/ConfigureFields.h"

namespace testsupport {

inline nlohmann::json Handle(const engine::Object* object) {
    const engine::ObjectId id = object->GetInstanceId();
    return {{"handle", {id.index, id.generation}}};
}

template <class T>
nlohmann::json Handles(const std::vector<T*>& objects) {
    nlohmann::json list = nlohmann::json::array();
    for (const T* object : objects) list.push_back(object != nullptr ? Handle(object) : nlohmann::json());
    return list;
}

inline GameManager* MakeGameManager(const std::vector<engine::Asset*>& configs) {
    auto* step = engine::CurrentObjects().Create<GameLoading::DummyGameInitializeEntity>();
    step->SetName("Nothing");
    auto* steps = engine::CurrentObjects().Create<GameLoading::GameInitializeSettings>();
    steps->InitializeEntities.push_back(step);
    auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    ConfigureFields(*manager, {{"_initializeSettings", nlohmann::json::array({Handle(steps)})}, {"_gameConfigs", Handles(configs)}});
    return GameManager::Instance();
}

}  // namespace testsupport
