/*
 * Exposes the level's two references as content fields and takes the centre point from the camera
 * controller, so it moves with that controller's object.
 */
#include "framework/standins/CommonLevel.h"

ENGINE_REGISTER(CommonLevel);

void CommonLevel::DeclareFields(engine::FieldList<CommonLevel>& fields) {
    fields.Add("_cameraController", &CommonLevel::_cameraController).Add("_spawnObjectsRoot", &CommonLevel::_spawnObjectsRoot);
}

engine::Transform* CommonLevel::PlayableGameCenterPoint() const {
    ::CameraController* controller = CameraController();
    return controller != nullptr ? &controller->GetTransform() : nullptr;
}
