/*
 * Forwards two parameterless calls to a referenced camera controller, passing along the configured
 * preset key for a switch. The reference is resolved again on each call, and without a controller
 * both calls do nothing.
 */
#include "framework/camera/CameraTestController.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(CameraTestController);

void CameraTestController::DeclareFields(engine::FieldList<CameraTestController>& fields) {
    fields.Add("_cameraController", &CameraTestController::_cameraController).Add("_cameraType", &CameraTestController::_cameraType);
}

void CameraTestController::Refresh() {
    if (CameraController* controller = _cameraController.Get()) controller->SetNewCameraInfo(_cameraType);
}

void CameraTestController::Shake() {
    if (CameraController* controller = _cameraController.Get()) controller->Shake();
}
