/*
 * Start schedules the destruction of the whole owning game object, not just this component, after
 * _destroyTime, by default 1.
 */
#include "framework/helpers/AutoDestroyGameObject.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER(AutoDestroyGameObject);

void AutoDestroyGameObject::DeclareFields(engine::FieldList<AutoDestroyGameObject>& fields) {
    fields.Add("_destroyTime", &AutoDestroyGameObject::_destroyTime);
}

void AutoDestroyGameObject::Start() { engine::Object::Destroy(GetGameObject(), _destroyTime); }
