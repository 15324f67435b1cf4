/*
 * Moves its own object into the set that scene changes leave alone, in Awake.
 */
#include "framework/helpers/DontDestroyGameObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

ENGINE_REGISTER(DontDestroyGameObject);

void DontDestroyGameObject::Awake() { engine::Runtime::Current().Scenes().MoveToDontDestroyOnLoad(GetGameObject()); }
