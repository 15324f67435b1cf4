/*
 * Turns an object to face a target transform. Start fills an empty target from the main camera,
 * and Update then aims at wherever that target is now.
 */
#include "framework/camera/LookAtCameraObject.h"

#include "engine/core/FieldCodec.h"
#include "engine/math/Quaternion.h"
#include "framework/states/GameContainer.h"

ENGINE_REGISTER(LookAtCameraObject);

void LookAtCameraObject::DeclareFields(engine::FieldList<LookAtCameraObject>& fields) {
    fields.Add("_target", &LookAtCameraObject::_target);
}

void LookAtCameraObject::Start() {
    // A target already set wins over the main camera. Update does not repeat this search, so an
    // object that finds no camera here stays unturned until SetTarget supplies one.
    if (_target || !GameContainer::HasInstance()) return;
    if (engine::Camera* camera = GameContainer::Instance()->MainCamera()) _target = &camera->GetTransform();
}

void LookAtCameraObject::Update() {
    const engine::Transform* target = _target.Get();
    if (target == nullptr) return;
    engine::Transform& own = GetTransform();
    // Runs from the object to the target: from (1,0,0) to (1,0,5) it is (0,0,5).
    const engine::Vector3 direction = target->GetPosition() - own.GetPosition();
    // On the target itself there is no direction to face; the object keeps its rotation.
    if (direction.Normalized() == engine::Vector3::Zero()) return;
    own.SetRotation(engine::Quaternion::LookRotation(direction));
}
